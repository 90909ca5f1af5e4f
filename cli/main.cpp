#include <iostream>

#include "cli/cli.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  shelvix::cli::Terminal terminal;
  terminal.errorIsTerminal = shelvix::platform::StandardErrorIsTerminal();
  return shelvix::cli::Run(args, std::cout, std::cerr, terminal);
}
