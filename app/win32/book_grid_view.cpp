#include "app/win32/book_grid_view.h"

#include <windowsx.h>

#include <algorithm>

#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/window_text.h"
#include "editor/book_grid.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

// Beside a title, at 96 dpi: the arrow and the margins around it and the
// title.
constexpr int kSortArrowRoom = 36;

}  // namespace

BookGridView::BookGridView(HWND parent, int id, HFONT font, std::span<const int> widths,
                           int rowHeight, UINT dpi, Cells cells)
    : widths_(widths),
      rowHeight_(rowHeight),
      dpi_(dpi),
      cells_(std::move(cells)),
      columns_(widths.size()) {
  list_ = CreateChild(parent, WC_LISTVIEWW, id, "",
                      // Titles that can be clicked: a click sorts by the column.
                      WS_TABSTOP | WS_CLIPCHILDREN | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL,
                      WS_EX_CLIENTEDGE, font);
  // No LVS_EX_HEADERDRAGDROP: the columns cannot be reordered.
  ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  for (std::size_t c = 0; c < columns_; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = Scale(widths_[c], dpi_);
    column.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertColumn(list_, static_cast<int>(c), &column);
  }
  ApplyRowHeight();
  editor_ = CreateChild(list_, L"EDIT", 0, "", ES_AUTOHSCROLL | WS_BORDER, 0, font);
  SetWindowSubclass(list_, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(editor_, EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void BookGridView::ApplyRowHeight() {
  // A report view's rows are as high as its small images: an image list of
  // images one pixel wide sets the height.
  HIMAGELIST heights = ImageList_Create(1, Scale(rowHeight_, dpi_), ILC_COLOR, 1, 0);
  // The list view frees the image list it holds at its end, but hands a replaced one back to the
  // caller, who has to destroy it.
  if (HIMAGELIST previous = ListView_SetImageList(list_, heights, LVSIL_SMALL)) {
    ImageList_Destroy(previous);
  }
}

void BookGridView::SetTitles(std::span<const std::string_view> titles) {
  for (std::size_t c = 0; c < titles.size() && c < columns_; ++c) {
    std::wstring text = platform::Utf16(titles[c]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    ListView_SetColumn(list_, static_cast<int>(c), &column);
  }
}

// The cell source must already serve the new rows, because the editor is reloaded from it before
// this returns.
void BookGridView::SetRowCount(std::size_t rows) {
  // Setting the count takes the list view a while even when it stays (as a
  // filter's keystrokes often leave it): then only the rows are painted anew.
  if (rows != rows_ || ListView_GetItemCount(list_) != static_cast<int>(rows)) {
    ListView_SetItemCountEx(list_, static_cast<int>(rows), LVSICF_NOINVALIDATEALL);
  }
  rows_ = rows;
  InvalidateRect(list_, nullptr, TRUE);
  // From row 9, a list cut to 4 rows leads to row 3. Zero rows are handled apart, as rows_ - 1
  // would wrap around.
  row_ = rows_ ? std::min(row_, rows_ - 1) : 0;
  LoadEditor();
  PlaceEditor();
}

void BookGridView::MoveTo(std::size_t row, std::size_t column) {
  if (row >= rows_ || column >= columns_) return;
  const std::size_t previous = row_;
  row_ = row;
  column_ = column;
  // ReportEdit repaints nothing in the list, so the row being left is drawn again with what its
  // cells now hold.
  ListView_RedrawItems(list_, static_cast<int>(previous), static_cast<int>(previous));
  ListView_EnsureVisible(list_, static_cast<int>(row_), FALSE);
  // The list view scrolls rows into view, not columns.
  RECT cell{}, client{};
  ListView_GetSubItemRect(list_, static_cast<int>(row_), static_cast<int>(column_), LVIR_BOUNDS,
                          &cell);
  GetClientRect(list_, &client);
  if (cell.left < 0) {
    ListView_Scroll(list_, cell.left, 0);
  } else if (cell.right > client.right) {
    // In a client area 500 wide, a cell from 450 to 620 scrolls by 120. One from 100 to 700 is too
    // wide to fit and scrolls by 100, not 200, so its start stays in view. Column 0 reports the
    // whole row's width, and with its left at 0 the minimum is 0: no scrolling.
    ListView_Scroll(list_, std::min(cell.left, cell.right - client.right), 0);
  }
  LoadEditor();
  PlaceEditor();
}

POINT BookGridView::CurrentCellCorner() const {
  RECT cell{};
  POINT corner{};
  if (rows_ && ListView_GetSubItemRect(list_, static_cast<int>(row_), static_cast<int>(column_),
                                       LVIR_BOUNDS, &cell)) {
    corner = {cell.left, cell.bottom};
  }
  ClientToScreen(list_, &corner);
  return corner;
}

void BookGridView::ShowSortArrow(std::optional<std::size_t> column, bool descending) {
  HWND header = ListView_GetHeader(list_);
  for (std::size_t c = 0; c < columns_; ++c) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, static_cast<int>(c), &item);
    const int format = item.fmt;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (column == c) item.fmt |= descending ? HDF_SORTDOWN : HDF_SORTUP;
    if (item.fmt != format) Header_SetItem(header, static_cast<int>(c), &item);
  }
  if (!column) return;
  // The arrow stands beside the title: a column as narrow as 页数 would cut
  // the title to "..", so it widens to show both.
  wchar_t title[64] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = title;
  item.cchTextMax = 64;
  Header_GetItem(header, static_cast<int>(*column), &item);
  const int needed = ListView_GetStringWidth(list_, title) + Scale(kSortArrowRoom, dpi_);
  if (ListView_GetColumnWidth(list_, static_cast<int>(*column)) < needed) {
    ListView_SetColumnWidth(list_, static_cast<int>(*column), needed);
    PlaceEditor();
  }
}

void BookGridView::SetDpi(UINT dpi, HFONT font) {
  dpi_ = dpi;
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (std::size_t c = 0; c < columns_; ++c) {
    // Scaled from the design widths, not the present ones, so rounding does not add up over
    // several changes; a width the user dragged is given up.
    ListView_SetColumnWidth(list_, static_cast<int>(c), Scale(widths_[c], dpi_));
  }
  ApplyRowHeight();
  PlaceEditor();
}

void BookGridView::LoadEditor() {
  loading_ = true;
  SetWindowTextW(editor_, rows_ ? platform::Utf16(cells_.text(row_, column_)).c_str() : L"");
  loading_ = false;
  Edit_SetSel(editor_, 0, -1);
  if (rows_) cells_.editStarted(row_, column_);
}

void BookGridView::ShowCell(std::size_t row, std::size_t column) {
  if (row >= rows_) return;
  ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
  if (row == row_ && column == column_) LoadEditor();
}

void BookGridView::ReportEdit() {
  const std::wstring typed = WindowTextW(editor_);
  cells_.edited(row_, column_, platform::Utf8(typed));
  // The editor shows what the cell kept: the refused characters vanish, and
  // the caret stays behind the text it followed.
  const std::wstring kept = platform::Utf16(cells_.text(row_, column_));
  if (kept == typed) return;
  DWORD caret = 0;
  SendMessageW(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
  const std::wstring before =
      platform::Utf16(editor::CellText(platform::Utf8(typed.substr(0, caret))));
  loading_ = true;
  SetWindowTextW(editor_, kept.c_str());
  loading_ = false;
  Edit_SetSel(editor_, before.size(), before.size());
}

void BookGridView::PlaceEditor() {
  RECT cell{};
  const bool shown =
      rows_ && ListView_GetSubItemRect(list_, static_cast<int>(row_), static_cast<int>(column_),
                                       LVIR_BOUNDS, &cell);
  RECT header{};
  GetWindowRect(ListView_GetHeader(list_), &header);
  // The header stands at the top of the list's client area, so its height is also where the rows
  // begin. A cell whose top is above that has scrolled under the header, and the editor must not
  // cover the titles.
  const int headerBottom = header.bottom - header.top;
  if (!shown || cell.top < headerBottom) {
    ShowWindow(editor_, SW_HIDE);
    return;
  }
  // Column 0's bounds are the whole row's.
  if (column_ == 0) cell.right = cell.left + ListView_GetColumnWidth(list_, 0);
  // Within the grid lines.
  Place(editor_, {cell.left, cell.top, cell.right - 1, cell.bottom - 1});
  // Shown without being activated, so scrolling a cell back into view does not take the focus.
  ShowWindow(editor_, SW_SHOWNA);
}

bool BookGridView::HandleNotify(const NMHDR& header) {
  if (header.hwndFrom != list_ || header.code != LVN_GETDISPINFOW) return false;
  LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
  if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
    const auto row = static_cast<std::size_t>(item.iItem);
    const auto column = static_cast<std::size_t>(item.iSubItem);
    shown_ = row < rows_ && column < columns_ ? platform::Utf16(cells_.text(row, column)) : L"";
    lstrcpynW(item.pszText, shown_.c_str(), item.cchTextMax);
  }
  return true;
}

void BookGridView::MoveFocusOut(bool backwards) {
  HWND root = GetAncestor(list_, GA_ROOT);
  // The search starts from the list, which is the tab stop; the editor is its child and has no
  // WS_TABSTOP.
  if (HWND next = GetNextDlgTabItem(root, list_, backwards)) SetFocus(next);
}

bool BookGridView::EditorKey(WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  DWORD start = 0, end = 0;
  SendMessageW(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const auto length = static_cast<DWORD>(GetWindowTextLengthW(editor_));
  const bool last = row_ + 1 == rows_ && column_ + 1 == columns_;
  switch (key) {
    case VK_TAB:
      if (shift) {
        if (column_ > 0) {
          MoveTo(row_, column_ - 1);
        } else if (row_ > 0) {
          MoveTo(row_ - 1, columns_ - 1);
        } else {
          MoveFocusOut(true);
        }
      } else if (last) {
        MoveFocusOut(false);
      } else if (column_ + 1 < columns_) {
        MoveTo(row_, column_ + 1);
      } else {
        MoveTo(row_ + 1, 0);
      }
      return true;
    case VK_UP:
      if (row_ > 0) MoveTo(row_ - 1, column_);
      return true;
    case VK_DOWN:
      if (row_ + 1 < rows_) MoveTo(row_ + 1, column_);
      return true;
    case VK_LEFT:
      // Within the text the caret moves; at its start the cell does.
      if (start != 0 || end != 0 || column_ == 0) return false;
      MoveTo(row_, column_ - 1);
      return true;
    case VK_RIGHT:
      if (start != length || end != length || column_ + 1 == columns_) return false;
      MoveTo(row_, column_ + 1);
      return true;
    case VK_ESCAPE:
      if (rows_) cells_.editCancelled();
      return true;
  }
  return false;
}

LRESULT CALLBACK BookGridView::EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<BookGridView*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // Tab and the arrows belong to the grid, not to the dialog keys.
      return DefSubclassProc(editor, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (self->EditorKey(wParam)) return 0;
      break;
    case WM_CONTEXTMENU:
      // From the keyboard the grid's menu, as from a right click on a cell;
      // the mouse on the editor opens the edit's own (cut, copy, paste).
      if (lParam == -1) {
        return SendMessageW(GetParent(self->list_), WM_CONTEXTMENU,
                            reinterpret_cast<WPARAM>(self->list_), lParam);
      }
      break;
    case WM_CHAR:
      // Handled as keys above; a single-line edit would beep at them.
      if (wParam == L'\t' || wParam == L'\r' || wParam == 27) return 0;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(editor, EditorProc, 0);
      break;
  }
  return DefSubclassProc(editor, message, wParam, lParam);
}

LRESULT CALLBACK BookGridView::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<BookGridView*>(data);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      LVHITTESTINFO hit{};
      hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A click beside the items gives -1 and leaves the current cell and the focus alone.
      if (ListView_SubItemHitTest(list, &hit) >= 0) {
        self->MoveTo(static_cast<std::size_t>(hit.iItem), static_cast<std::size_t>(hit.iSubItem));
        SetFocus(self->editor_);
      }
      // The list view's own click would select rows and start a drag.
      return 0;
    }
    case WM_SETFOCUS:
      // The list passes the focus straight on, so tabbing into the grid lands in the current cell.
      SetFocus(self->editor_);
      return 0;
    case WM_COMMAND:
      // The edit notifies its parent, which is the list and not the form, so its changes arrive
      // here.
      if (reinterpret_cast<HWND>(lParam) == self->editor_ && HIWORD(wParam) == EN_CHANGE &&
          !self->loading_ && self->rows_) {
        self->ReportEdit();
      }
      return 0;
    case WM_NOTIFY:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_SIZE: {
      // Scrolling and column widths move the current cell.
      const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
      // Placed after the default handling, since the cell's rectangle is the new one only then.
      self->PlaceEditor();
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, ListProc, 0);
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
