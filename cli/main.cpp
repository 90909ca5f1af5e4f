/*
 * Passes the arguments and both output streams to Run in this process and returns its result as
 * the exit code, after flushing the streams.
 */
#include <ostream>

#include "cli/cli.h"
#include "platform/console.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  namespace platform = shelvix::platform;
  shelvix::cli::Terminal terminal;
  const platform::ProgressLine line = platform::SetUpProgressLine();
  terminal.errorIsTerminal = line != platform::ProgressLine::kNone;
  // Any kind but kEscape makes the progress display clear with blanks.
  terminal.clearsLineByEscape = line == platform::ProgressLine::kEscape;
  std::ostream& out = platform::StandardOutput();
  std::ostream& err = platform::StandardError();
  const int code =
      shelvix::cli::Run(platform::CommandLineArguments(argc, argv), out, err, terminal);
  out.flush();
  err.flush();
  return code;
}
