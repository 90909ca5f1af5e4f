#include "app/qt/book_grid_view.h"

#include <QApplication>

namespace shelvix::app {

bool BookGridView::AtEnd(bool forward) const {
  const int rows = model() ? model()->rowCount() : 0;
  const int columns = model() ? model()->columnCount() : 0;
  if (rows == 0 || columns == 0) return true;
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return false;
  return forward ? current.row() == rows - 1 && current.column() == columns - 1
                 : current.row() == 0 && current.column() == 0;
}

bool BookGridView::Leave(bool forward) {
  // The scroll area's own rule hands the focus on; the table's would move
  // to a cell.
  return QAbstractScrollArea::focusNextPrevChild(forward);
}

bool BookGridView::focusNextPrevChild(bool next) {
  if (AtEnd(next)) return Leave(next);
  return QTableView::focusNextPrevChild(next);
}

void BookGridView::MoveTo(const QModelIndex& index) {
  const EditTriggers triggers = editTriggers();
  if (!hasFocus() && !isAncestorOf(QApplication::focusWidget())) {
    setEditTriggers(triggers & ~CurrentChanged);
  }
  setCurrentIndex(index);
  setEditTriggers(triggers);
  scrollTo(index);
}

void BookGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Esc: the editor asks to drop what it did, which the cell already holds.
  if (hint == QAbstractItemDelegate::RevertModelCache) editCancelled_();
  // Tab in a cell's editor ends the editing with a wish to edit the next cell.
  const bool tab = hint == QAbstractItemDelegate::EditNextItem ||
                   hint == QAbstractItemDelegate::EditPreviousItem;
  const bool forward = hint == QAbstractItemDelegate::EditNextItem;
  if (tab && AtEnd(forward)) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    Leave(forward);
    return;
  }
  QTableView::closeEditor(editor, hint);
}

}  // namespace shelvix::app
