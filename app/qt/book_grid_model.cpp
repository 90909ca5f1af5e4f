#include "app/qt/book_grid_model.h"

namespace shelvix::app {

BookGridModel::BookGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void BookGridModel::SetTitles() {
  for (std::size_t c = 0; c < editor::kGridColumns; ++c) {
    titles_[c] = QString::fromUtf8(editor::GridTitles[c].data(),
                                   static_cast<qsizetype>(editor::GridTitles[c].size()));
  }
  emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(editor::kGridColumns) - 1);
}

void BookGridModel::SetRows(editor::GridRows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int BookGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BookGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(editor::kGridColumns);
}

QVariant BookGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return QString::fromStdString(rows_[index.row()][index.column()]);
}

bool BookGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  std::string text = value.toString().toStdString();
  std::string& cell = rows_[index.row()][index.column()];
  if (cell == text) return true;
  cell = std::move(text);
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
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace shelvix::app
