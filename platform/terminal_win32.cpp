// Windows: standard error is a console when the console accepts a mode query.

#include <windows.h>

#include "platform/terminal.h"

namespace shelvix::platform {

bool StandardErrorIsTerminal() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace shelvix::platform
