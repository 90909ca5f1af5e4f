#pragma once
// The tab control over an HWND: its tabs, the one in front, and the room it
// leaves its pages. It holds nothing of its own.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

class TabControl {
 public:
  explicit TabControl(HWND window) : window_(window) {}
  static TabControl Create(HWND parent, int id, HFONT font);

  HWND handle() const { return window_; }
  void AddTab(std::string_view caption);
  int Count() const;
  int Selected() const;
  void Select(int index);
  // The room its pages get when it stands at `place`.
  RECT DisplayArea(RECT place) const;
  // Its place around pages that need `display`.
  RECT AroundDisplayArea(RECT display) const;

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
