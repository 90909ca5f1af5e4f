#pragma once
// sgBooks' table: Tab walks the cells, row by row, and after the last cell
// (before the first, with Shift+Tab) the focus leaves the grid for the next
// control, where a plain table would start over and keep the keyboard in.
// Esc in a cell's editor is reported before the editor closes.

#include <QTableView>
#include <functional>

namespace shelvix::app {

class BookGridView : public QTableView {
 public:
  explicit BookGridView(std::function<void()> editCancelled)
      : editCancelled_(std::move(editCancelled)) {}
  // Makes `index` the current cell; where the focus is elsewhere, without
  // opening its editor, which would take the focus.
  void MoveTo(const QModelIndex& index);

 protected:
  bool focusNextPrevChild(bool next) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // The current cell is the last one (`forward`) or the first one, or there
  // is no cell to move to.
  bool AtEnd(bool forward) const;
  // Moves the focus out of the grid, past its cells and their editor.
  bool Leave(bool forward);

  std::function<void()> editCancelled_;
};

}  // namespace shelvix::app
