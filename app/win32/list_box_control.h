#pragma once
// A list box over an HWND: one row a line, at most one chosen. It holds
// nothing of its own.

#include <windows.h>

#include <optional>
#include <string_view>

namespace shelvix::app::win32 {

class ListBoxControl {
 public:
  explicit ListBoxControl(HWND window) : window_(window) {}
  // A list that tells its parent of a choice and a double click, with a
  // vertical scroll bar, as high as it is placed.
  static ListBoxControl Create(HWND parent, int id, HFONT font);

  HWND handle() const { return window_; }
  void AddRow(std::string_view text);
  std::size_t RowCount() const;
  void Choose(std::size_t row);
  std::optional<std::size_t> Chosen() const;

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
