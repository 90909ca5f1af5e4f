#pragma once
// A vertical bar between two panes; dragging it reports the distance of the
// pointer from the parent's left edge, and the parent lays the panes out.

#include <windows.h>

#include <functional>

namespace shelvix::app::win32 {

class Splitter {
 public:
  Splitter(HWND parent, int id, std::function<void(int left)> moved);
  ~Splitter();
  Splitter(const Splitter&) = delete;
  Splitter& operator=(const Splitter&) = delete;

  HWND handle() const { return window_; }
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND window_ = nullptr;
  std::function<void(int)> moved_;
  int grabbedAt_ = 0;  // the pointer's distance from the bar's left edge
};

}  // namespace shelvix::app::win32
