// POSIX: a terminal on file descriptor 2 takes the escape codes.

#include <unistd.h>

#include "platform/terminal.h"

namespace shelvix::platform {

ProgressLine SetUpProgressLine() {
  return ::isatty(STDERR_FILENO) == 1 ? ProgressLine::kEscape : ProgressLine::kNone;
}

}  // namespace shelvix::platform
