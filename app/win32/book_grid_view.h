#pragma once
// The catalog grid: a list view in report mode that owns no data (it asks
// for each cell it paints, so 100,000 rows cost nothing to show) and an
// edit control standing over the current cell. Every keystroke in it is
// reported at once, so a save right after typing includes it, and the editor
// shows what the cell kept of it; each move of the editor begins an edit, and
// Esc asks for the text from before it. Tab and the arrow keys move between
// cells; rows are never added, removed or moved, and the columns keep their
// order.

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
  // What the grid asks of its owner and tells it.
  struct Cells {
    // The text of a cell it paints or edits.
    std::function<std::string_view(std::size_t row, std::size_t column)> text;
    // The user changed a cell's text in the editor.
    std::function<void(std::size_t row, std::size_t column, const std::string& text)> edited;
    // An edit of a cell began: the editor stands on it with its text.
    std::function<void(std::size_t row, std::size_t column)> editStarted;
    // Esc in the editor.
    std::function<void()> editCancelled;
  };

  // `widths` and `rowHeight` in pixels at 96 dpi.
  BookGridView(HWND parent, int id, HFONT font, std::span<const int> widths, int rowHeight,
               UINT dpi, Cells cells);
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
  // The text of a cell changed: shown anew, in the editor too.
  void ShowCell(std::size_t row, std::size_t column);
  std::size_t CurrentRow() const { return row_; }
  std::size_t CurrentColumn() const { return column_; }
  // The screen's point at the lower left of the current cell, where a menu
  // opened from the keyboard stands.
  POINT CurrentCellCorner() const;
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
  Cells cells_;
  std::size_t rows_ = 0;
  std::size_t columns_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool loading_ = false;  // the editor's text is being set, not typed
  std::wstring shown_;    // the cell text handed to the list view last
};

}  // namespace shelvix::app::win32
