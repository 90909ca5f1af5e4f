#pragma once
// Which catalog rows the find bar's text matches. The text is split at
// blanks into words, and a row matches when it matches every word:
// - a plain word when any field holds it, letters compared as Windows
//   compares names (without regard to case), other characters as typed;
// - a column title followed by ":" (or the Chinese "：") and text, such as
//   "作者:鲁迅" or "作者: 鲁迅", when that column holds the text;
// - a column title and ":" alone, at the end or before another column
//   title, when that column is empty or "0", the values of a field nobody
//   filled.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/book_grid.h"

namespace shelvix::editor {

struct FindWord {
  std::optional<std::size_t> column;  // none: any column
  std::string folded;                 // the text, case folded; empty: an unfilled field
};

using FindQuery = std::vector<FindWord>;

FindQuery ParseFindText(std::string_view typed);

// A row's fields case folded once, so that each keystroke only searches.
class FoldedRow {
 public:
  FoldedRow() = default;
  explicit FoldedRow(const CatalogRecord& row);
  std::string_view Field(std::size_t column) const;

 private:
  std::string text_;
  std::array<std::uint32_t, kGridColumns> ends_ = {};
};

bool RowMatches(const FindQuery& query, const CatalogRecord& row, const FoldedRow& folded);

}  // namespace shelvix::editor
