#pragma once
// The rows the catalog grid shows of a catalog's records: those the find
// text matches (editor/row_filter.h), in the order of the column the user
// sorted by or in the file's order. Shown rows are record indices, so an
// edit in a filtered or sorted grid goes to its record, and the records
// themselves keep the file's order for the save.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/book_grid.h"
#include "editor/row_filter.h"

namespace shelvix::editor {

enum class SortDirection { none, ascending, descending };

// How a column orders its texts: 页数 and SS号 as numbers (before the texts
// that are none), the others as Chinese users order text. The key's byte
// order is that order.
std::string SortKey(CatalogField field, std::string_view text);

class ShownRows {
 public:
  // New records, such as a load: the find text and the sort apply to them.
  void Reset(const CatalogRecords& records);
  void SetFindText(const CatalogRecords& records, std::string_view text);
  // A click on a column's title: ascending, then descending, then the
  // file's order again.
  void ClickTitle(const CatalogRecords& records, std::size_t column);
  // A record's cell changed. The rows shown stay as they are until the user
  // filters or sorts again; that then goes by the new text.
  void CellChanged(const CatalogRecords& records, std::size_t record, std::size_t column);

  // Shown row i is record Records()[i].
  const std::vector<std::size_t>& Records() const { return shown_; }
  const std::string& FindText() const { return findText_; }
  std::optional<std::size_t> SortColumn() const { return sortColumn_; }
  SortDirection Direction() const { return direction_; }

 private:
  void Sort(const CatalogRecords& records);
  void Filter(const CatalogRecords& records);

  std::string findText_;
  FindQuery query_;
  std::optional<std::size_t> sortColumn_;
  SortDirection direction_ = SortDirection::none;
  std::vector<FoldedRow> folded_;      // of every record, once a text is sought
  std::vector<std::string> sortKeys_;  // of every record in the sorted column
  std::vector<std::size_t> order_;     // every record, in the shown order
  std::vector<std::size_t> shown_;     // those of order_ that match
};

}  // namespace shelvix::editor
