// POSIX: isatty on file descriptor 2.

#include <unistd.h>

#include "platform/terminal.h"

namespace shelvix::platform {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace shelvix::platform
