#pragma once
// An edit over an HWND: a one-line field or a read-only memo. It holds
// nothing of its own.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

class EditControl {
 public:
  explicit EditControl(HWND window) : window_(window) {}
  static EditControl Create(HWND parent, int id, std::string_view text, HFONT font);
  // Read-only, several lines, lines broken at CR LF.
  static EditControl CreateMemo(HWND parent, int id, bool verticalScrollBar, HFONT font);

  HWND handle() const { return window_; }
  // The text stops `pixels` before the right edge of the field's window.
  void SetRightMargin(int pixels);
  void SelectAll();

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
