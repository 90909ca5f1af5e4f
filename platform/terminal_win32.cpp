// Windows: standard error is a console when the console accepts a mode
// query. Consoles before Windows 10 have no virtual-terminal processing and
// show escape codes as text, but still return to a line's start on a
// carriage return while processed output is on.

#include <windows.h>

#include <optional>

#include "platform/terminal.h"

namespace shelvix::platform {
namespace {

// The console's mode as the program found it, put back when the program
// ends: the shell that started it may not expect escape codes to be obeyed.
class ModeRestorer {
 public:
  ModeRestorer(HANDLE console, DWORD mode) : console_(console), mode_(mode) {}
  ModeRestorer(const ModeRestorer&) = delete;
  ModeRestorer& operator=(const ModeRestorer&) = delete;
  ~ModeRestorer() { ::SetConsoleMode(console_, mode_); }

 private:
  HANDLE console_;
  DWORD mode_;
};

std::optional<ModeRestorer> restorer;

bool SetMode(HANDLE console, DWORD found, DWORD wanted) {
  if (!::SetConsoleMode(console, wanted)) return false;
  if (!restorer) restorer.emplace(console, found);
  return true;
}

}  // namespace

ProgressLine SetUpProgressLine() {
  const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(console, &mode)) return ProgressLine::kNone;
  if (SetMode(console, mode, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return ProgressLine::kEscape;
  }
  if ((mode & ENABLE_PROCESSED_OUTPUT) || SetMode(console, mode, mode | ENABLE_PROCESSED_OUTPUT)) {
    return ProgressLine::kBlanks;
  }
  return ProgressLine::kNone;
}

}  // namespace shelvix::platform
