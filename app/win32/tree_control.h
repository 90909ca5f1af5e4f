#pragma once
// The tree view over an HWND, showing a library tree: each entry carries
// its node. It holds nothing of its own.

#include <windows.h>
// Needs the types of windows.h.
#include <commctrl.h>

#include <optional>

#include "editor/library_tree.h"

namespace shelvix::app::win32 {

class TreeControl {
 public:
  explicit TreeControl(HWND window) : window_(window) {}
  // Entries cannot be edited in place; `indent` in pixels.
  static TreeControl Create(HWND parent, int id, int indent, HFONT font);

  HWND handle() const { return window_; }
  void SetIndent(int pixels);
  // The tree's entries in place of those shown, none selected.
  void Show(const editor::LibraryTree& tree);
  std::optional<editor::TreeNode> SelectedNode() const;
  // Selects the entry at a point of the screen, if one is there, and gives
  // its node.
  std::optional<editor::TreeNode> SelectAt(POINT screen);
  // The screen's point at the lower left of the selected entry's text,
  // where a menu opened from the keyboard stands.
  POINT SelectedEntryCorner() const;
  // The entry a TVN_SELCHANGEDW notification reports chosen.
  static std::optional<editor::TreeNode> NewSelection(const NMHDR& change);

 private:
  HWND window_;
};

}  // namespace shelvix::app::win32
