// POSIX: arguments and terminals are bytes; the locale's UTF-8 shows them.

#include <iostream>

#include "platform/console.h"

namespace shelvix::platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::ostream& StandardOutput() { return std::cout; }
std::ostream& StandardError() { return std::cerr; }

}  // namespace shelvix::platform
