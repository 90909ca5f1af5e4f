// Windows: a console control handler, which the system calls on a thread of
// its own; Ctrl+Break counts as Ctrl+C.

#include <windows.h>

#include <atomic>

#include "platform/interrupt.h"

namespace shelvix::platform {
namespace {

std::atomic<bool> requested{false};

BOOL WINAPI Caught(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // FALSE passes the second one on to the default handler, which ends the
  // program.
  return requested.exchange(true) ? FALSE : TRUE;
}

}  // namespace

InterruptCatcher::InterruptCatcher() {
  requested = false;
  ::SetConsoleCtrlHandler(Caught, TRUE);
}

InterruptCatcher::~InterruptCatcher() { ::SetConsoleCtrlHandler(Caught, FALSE); }

bool InterruptCatcher::Requested() const { return requested.load(); }

}  // namespace shelvix::platform
