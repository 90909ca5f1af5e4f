#pragma once
// The command line's own channels in UTF-8: its arguments, and standard
// output and error, which a console shows as text and a pipe or file gets as
// UTF-8 bytes.

#include <iosfwd>
#include <string>
#include <vector>

namespace shelvix::platform {

// The arguments after the program's name. On Windows from the UTF-16 command
// line, as `argv` holds them in the ANSI code page, which loses any name
// outside it.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

std::ostream& StandardOutput();
std::ostream& StandardError();

}  // namespace shelvix::platform
