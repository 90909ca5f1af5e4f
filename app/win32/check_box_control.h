#pragma once
// A check box over an HWND. It holds nothing of its own.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

class CheckBoxControl {
 public:
  explicit CheckBoxControl(HWND window) : window_(window) {}
  static CheckBoxControl Create(HWND parent, int id, std::string_view caption, bool checked,
                                HFONT font);

  HWND handle() const { return window_; }
  bool Checked() const { return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) {
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
