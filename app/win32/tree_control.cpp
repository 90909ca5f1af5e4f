/*
 * Fills a tree view from a library tree and translates its entries back into nodes. Show stores
 * each node in its entry's lParam, and SelectedNode, SelectAt and NewSelection read it from there,
 * so a node they give belongs to the tree last shown. The selection is kept by the control itself.
 */
#include "app/win32/tree_control.h"

#include <string>
#include <vector>

#include "app/win32/controls.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

TreeControl TreeControl::Create(HWND parent, int id, int indent, HFONT font) {
  TreeControl tree(
      CreateChild(parent, WC_TREEVIEWW, id, "",
                  WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                  WS_EX_CLIENTEDGE, font));
  tree.SetIndent(indent);
  return tree;
}

void TreeControl::SetIndent(int pixels) { TreeView_SetIndent(window_, pixels); }

void TreeControl::Show(const editor::LibraryTree& tree) {
  // Redrawing is off while the entries are replaced, so that a large tree is not painted again at
  // each insertion; InvalidateRect at the end asks for one full paint.
  SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(window_);
  // The entry made for each node. A parent has to come before its children in the node order: its
  // handle would still be null here, and a null hParent inserts at the root.
  std::vector<HTREEITEM> items(tree.size());
  for (editor::TreeNode node = 0; node < tree.size(); ++node) {
    // Kept in a named, writable string because pszText is not const and must stay valid until the
    // insertion, which copies the text.
    std::wstring text = platform::Utf16(tree.Text(node));
    TVINSERTSTRUCTW insert{};
    const std::optional<editor::TreeNode> parent = tree.Parent(node);
    insert.hParent = parent ? items[*parent] : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(node);
    items[node] = TreeView_InsertItem(window_, &insert);
  }
  TreeView_SelectItem(window_, nullptr);
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window_, nullptr, TRUE);
}

std::optional<editor::TreeNode> TreeControl::SelectedNode() const {
  TVITEMW item{};
  item.mask = TVIF_PARAM;
  item.hItem = TreeView_GetSelection(window_);
  if (!item.hItem || !TreeView_GetItem(window_, &item)) return std::nullopt;
  return static_cast<editor::TreeNode>(item.lParam);
}

std::optional<editor::TreeNode> TreeControl::SelectAt(POINT screen) {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(window_, &hit.pt);
  HTREEITEM item = TreeView_HitTest(window_, &hit);
  // The hit test also gives an item for a point on its indent, its button or the blank to its
  // right; TVHT_ONITEM leaves only the icon and the text.
  if (!item || !(hit.flags & TVHT_ONITEM)) return std::nullopt;
  TreeView_SelectItem(window_, item);
  // Read back from the selection and not from the item hit, as a handler of TVN_SELCHANGING can
  // refuse the change.
  return SelectedNode();
}

POINT TreeControl::SelectedEntryCorner() const {
  RECT item{};
  POINT corner{};
  if (HTREEITEM selected = TreeView_GetSelection(window_);
      selected && TreeView_GetItemRect(window_, selected, &item, TRUE)) {
    // With nothing selected, or the entry hidden under a collapsed parent, the corner stays 0, 0:
    // the upper left of the client area.
    corner = {item.left, item.bottom};
  }
  ClientToScreen(window_, &corner);
  return corner;
}

std::optional<editor::TreeNode> TreeControl::NewSelection(const NMHDR& change) {
  const auto& selection = reinterpret_cast<const NMTREEVIEWW&>(change);
  // Null when the change cleared the selection.
  if (!selection.itemNew.hItem) return std::nullopt;
  return static_cast<editor::TreeNode>(selection.itemNew.lParam);
}

}  // namespace shelvix::app::win32
