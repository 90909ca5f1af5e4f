#pragma once
// The catalog grid: a list view in report mode that owns no data (it asks
// for each cell it paints, so 100,000 rows cost nothing to show) and an
// edit control standing over the current cell. Every keystroke in it is
// reported at once, so a save right after typing includes it, and the editor
// shows what the cell kept of it. Tab and the
// arrow keys move between cells; rows are never added, removed or moved,
// and the columns keep their order.

#include <windows.h>
// Needs the types of windows.h.
#include <commctrl.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shelvix::app::win32 {

class BookGridView {
 public:
  using CellSource = std::function<std::string_view(std::size_t row, std::size_t column)>;
  using CellEdited =
      std::function<void(std::size_t row, std::size_t column, const std::string& text)>;

  // `widths` and `rowHeight` in pixels at 96 dpi.
  BookGridView(HWND parent, int id, HFONT font, std::span<const int> widths, int rowHeight,
               UINT dpi, CellSource cell, CellEdited edited);
  BookGridView(const BookGridView&) = delete;
  BookGridView& operator=(const BookGridView&) = delete;

  HWND handle() const { return list_; }
  HWND editor() const { return editor_; }

  void SetTitles(std::span<const std::string_view> titles);
  // The rows changed: all are shown anew, the current cell stays where it
  // was as far as there are rows.
  void SetRowCount(std::size_t rows);
  std::size_t RowCount() const { return rows_; }
  void MoveTo(std::size_t row, std::size_t column);
  std::size_t CurrentRow() const { return row_; }
  std::size_t CurrentColumn() const { return column_; }
  void SetDpi(UINT dpi, HFONT font);
  // The arrow in a column's title: up for ascending, down for descending;
  // none without a column.
  void ShowSortArrow(std::optional<std::size_t> column, bool descending);

  // The list view asks its parent for the cells it paints; the parent hands
  // the list view's notifications on. True when it answered.
  bool HandleNotify(const NMHDR& header);

 private:
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self);
  static LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
  // True when the key moved the current cell or the focus.
  bool EditorKey(WPARAM key);
  void MoveFocusOut(bool backwards);
  void LoadEditor();
  // The user changed the editor's text: the cell takes it.
  void ReportEdit();
  void PlaceEditor();
  void ApplyRowHeight();

  HWND list_ = nullptr;
  HWND editor_ = nullptr;
  std::span<const int> widths_;
  int rowHeight_;
  UINT dpi_;
  CellSource cell_;
  CellEdited edited_;
  std::size_t rows_ = 0;
  std::size_t columns_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool loading_ = false;  // the editor's text is being set, not typed
  std::wstring shown_;    // the cell text handed to the list view last
};

}  // namespace shelvix::app::win32
