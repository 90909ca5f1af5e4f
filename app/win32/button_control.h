#pragma once
// A push button over an HWND. It holds nothing of its own.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

class ButtonControl {
 public:
  explicit ButtonControl(HWND window) : window_(window) {}
  static ButtonControl Create(HWND parent, int id, std::string_view caption, HFONT font);
  // Whether `window` is a push button, which Enter presses when focused.
  static bool IsPushButton(HWND window);

  HWND handle() const { return window_; }
  // As a click of the user's: its parent hears BN_CLICKED.
  void Click() { SendMessageW(window_, BM_CLICK, 0, 0); }

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
