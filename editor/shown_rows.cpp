/*
 * Builds the list of record indices to show in two steps: Sort puts every index into order_, then
 * Filter copies the matching ones to shown_. A new find text needs only the second step. Folded
 * texts and sort keys are cached by record index and built when first needed.
 */
#include "editor/shown_rows.h"

#include <algorithm>
#include <numeric>

#include "platform/collation.h"

namespace shelvix::editor {
namespace {

bool IsNumber(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string SortKey(CatalogField field, std::string_view text) {
  if (field != CatalogField::pages && field != CatalogField::ssNumber) {
    return platform::ChineseSortKey(text);
  }
  // The first byte parts the two kinds: 0 for numbers, 1 for texts, the empty one among them.
  if (!IsNumber(text)) return '\x01' + platform::ChineseSortKey(text);
  // A number of any length: fewer digits first, then digit by digit.
  const std::string_view digits =
      text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
  // Leading zeros are gone by now, so 007 and 7 share a key, and 000 keeps one 0. The digit count
  // goes in high byte first: 99 has two digits and sorts before 100 with three.
  std::string key(1, '\x00');
  for (int shift = 24; shift >= 0; shift -= 8) {
    key += static_cast<char>((digits.size() >> shift) & 0xFF);
  }
  key += digits;
  return key;
}

void ShownRows::Reset(const CatalogRecords& records) {
  // Sort and Filter rebuild these only when their size is wrong, so without the clearing a new
  // catalog with as many records would go by the old texts.
  folded_.clear();
  sortKeys_.clear();
  Sort(records);
}

void ShownRows::SetFindText(const CatalogRecords& records, std::string_view text) {
  findText_ = text;
  query_ = ParseFindText(text);
  Filter(records);
}

void ShownRows::ClickTitle(const CatalogRecords& records, std::size_t column) {
  if (column >= kGridColumns) return;
  if (sortColumn_ != column) {
    sortColumn_ = column;
    direction_ = SortDirection::ascending;
    sortKeys_.clear();
  } else if (direction_ == SortDirection::ascending) {
    direction_ = SortDirection::descending;
  } else {
    sortColumn_.reset();
    direction_ = SortDirection::none;
    sortKeys_.clear();
  }
  Sort(records);
}

void ShownRows::CellChanged(const CatalogRecords& records, std::size_t record, std::size_t column) {
  // A cache not built yet is passed over; it is filled from the new text when needed.
  if (record < folded_.size()) folded_[record] = FoldedRow(records[record]);
  if (sortColumn_ == column && record < sortKeys_.size()) {
    sortKeys_[record] =
        SortKey(FieldOfColumn(column), records[record].Field(FieldOfColumn(column)));
  }
}

void ShownRows::Sort(const CatalogRecords& records) {
  order_.resize(records.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  if (sortColumn_) {
    if (sortKeys_.size() != records.size()) {
      sortKeys_.clear();
      sortKeys_.reserve(records.size());
      const CatalogField field = FieldOfColumn(*sortColumn_);
      for (const CatalogRecord& row : records)
        sortKeys_.push_back(SortKey(field, row.Field(field)));
    }
    // Stable both ways: rows of one value keep the file's order.
    const std::vector<std::string>& keys = sortKeys_;
    if (direction_ == SortDirection::ascending) {
      std::ranges::stable_sort(order_,
                               [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    } else {
      // Swapped arguments, not a reversed list: keys b, a, b give records 0, 2, 1, with the equal
      // ones still in file order.
      std::ranges::stable_sort(order_,
                               [&](std::size_t a, std::size_t b) { return keys[b] < keys[a]; });
    }
  }
  Filter(records);
}

void ShownRows::Filter(const CatalogRecords& records) {
  if (query_.empty()) {
    shown_ = order_;
    return;
  }
  if (folded_.size() != records.size()) {
    folded_.clear();
    folded_.reserve(records.size());
    for (const CatalogRecord& row : records) folded_.emplace_back(row);
  }
  shown_.clear();
  for (const std::size_t record : order_) {
    if (RowMatches(query_, records[record], folded_[record])) shown_.push_back(record);
  }
}

}  // namespace shelvix::editor
