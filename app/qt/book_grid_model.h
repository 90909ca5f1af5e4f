#pragma once
// sgBooks' model: the form's grid rows, shown without a widget per cell and
// read where they are, so a catalog of 100,000 records opens without a copy.
// Row i of the model is the record the form's shown rows name. Rows come and
// go only by SetRows (a load, a filter, a sort); the user changes cell texts
// only, and each change goes to the form at once.

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "editor/book_grid.h"

namespace shelvix::app {

class BookGridModel : public QAbstractTableModel {
 public:
  // `edited` changes a cell of the rows shown: row, column, the new text.
  using CellEdited = std::function<void(std::size_t, std::size_t, const std::string&)>;

  BookGridModel(const CatalogRecords& rows, std::span<const std::size_t> shown,
                std::size_t blankRows, CellEdited edited, QObject* parent = nullptr);

  void SetTitles(std::span<const std::string_view> titles);
  void SetRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
               std::size_t blankRows);
  // The text of a cell of the rows changed from outside the model.
  void CellChanged(std::size_t row, std::size_t column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  std::array<QString, editor::kGridColumns> titles_;  // empty until the window is first shown
  bool IsBlank(const QModelIndex& index) const;
  const std::string& Cell(const QModelIndex& index) const;

  const CatalogRecords* rows_;
  std::span<const std::size_t> shown_;
  std::size_t blankRows_ = 0;  // below the shown ones, holding no record
  CellEdited edited_;
};

}  // namespace shelvix::app
