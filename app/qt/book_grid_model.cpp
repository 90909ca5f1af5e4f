/*
 * Presents catalog records to a Qt table through two steps of lookup: a model row picks an entry
 * of the shown list, and that entry picks the record. Rows past the shown list are blank filler
 * that can be selected but not edited. The model holds no cell text of its own, so an edit goes
 * out through the callback and is then read back from the same records.
 */
#include "app/qt/book_grid_model.h"

#include "app/qt/qt_text.h"

namespace shelvix::app {

BookGridModel::BookGridModel(const CatalogRecords& rows, std::span<const std::size_t> shown,
                             std::size_t blankRows, CellEdited edited, QObject* parent)
    : QAbstractTableModel(parent),
      rows_(&rows),
      shown_(shown),
      blankRows_(blankRows),
      edited_(std::move(edited)) {}

void BookGridModel::SetTitles(std::span<const std::string_view> titles) {
  // Stops at the shorter of the two lists; columns without a given title keep the one they had.
  for (std::size_t c = 0; c < titles_.size() && c < titles.size(); ++c) {
    titles_[c] = Q(titles[c]);
  }
  emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(editor::kGridColumns) - 1);
}

void BookGridModel::SetRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
                            std::size_t blankRows) {
  // The reset makes attached views drop their indexes, current cell and selection, which would
  // otherwise point at rows of the old list.
  beginResetModel();
  rows_ = &rows;
  // Only the span is kept, not the numbers behind it, so SetRows must be called again whenever the
  // form's list is rebuilt.
  shown_ = shown;
  blankRows_ = blankRows;
  endResetModel();
}

void BookGridModel::CellChanged(std::size_t row, std::size_t column) {
  const QModelIndex changed = index(static_cast<int>(row), static_cast<int>(column));
  emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

bool BookGridModel::IsBlank(const QModelIndex& index) const {
  return static_cast<std::size_t>(index.row()) >= shown_.size();
}

// Returns a reference, so the blank text is static to outlive the call. With shown records 5 and
// 2, row 1 reads record 2 and row 2 is blank.
const std::string& BookGridModel::Cell(const QModelIndex& index) const {
  static const std::string kBlank;
  if (IsBlank(index)) return kBlank;
  return (*rows_)[shown_[static_cast<std::size_t>(index.row())]].Field(
      editor::FieldOfColumn(static_cast<std::size_t>(index.column())));
}

int BookGridModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent index has none.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size() + blankRows_);
}

int BookGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(editor::kGridColumns);
}

QVariant BookGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Q(Cell(index));
}

bool BookGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || IsBlank(index)) return false;
  const std::string text = Utf8(value.toString());
  const auto row = static_cast<std::size_t>(index.row());
  const auto column = static_cast<std::size_t>(index.column());
  // Closing an editor on unchanged text counts as success but reports no edit to the form.
  if (Cell(index) == text) return true;
  // The form stores the text first, because views answer dataChanged by reading the cell again.
  edited_(row, column, text);
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

QVariant BookGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(editor::kGridColumns)) {
    return {};
  }
  return titles_[static_cast<std::size_t>(section)];
}

Qt::ItemFlags BookGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (IsBlank(index)) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace shelvix::app
