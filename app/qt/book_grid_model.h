#pragma once
// sgBooks' model: the grid's rows as the editor keeps them, shown without a
// widget per cell. Rows come and go only by SetRows (a load); the user
// changes cell texts only.

#include <QAbstractTableModel>
#include <QString>
#include <array>

#include "editor/book_grid.h"

namespace shelvix::app {

class BookGridModel : public QAbstractTableModel {
 public:
  explicit BookGridModel(QObject* parent = nullptr);

  void SetTitles();
  void SetRows(editor::GridRows rows);
  const editor::GridRows& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::array<QString, editor::kGridColumns> titles_;  // empty until the window is first shown
  editor::GridRows rows_ = editor::InitialGridRows();
};

}  // namespace shelvix::app
