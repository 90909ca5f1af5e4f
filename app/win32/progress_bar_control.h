#pragma once
// A progress bar over an HWND. It holds nothing of its own.

#include <windows.h>

namespace shelvix::app::win32 {

class ProgressBarControl {
 public:
  explicit ProgressBarControl(HWND window) : window_(window) {}
  // A bar whose block keeps moving, for work whose end is not known.
  static ProgressBarControl CreateMoving(HWND parent, HFONT font);

  HWND handle() const { return window_; }

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
