#include "editor/row_filter.h"

#include "formats/name_order.h"

namespace shelvix::editor {
namespace {

// The column a word such as "作者:" names, and the text behind its colon.
std::optional<std::pair<std::size_t, std::string_view>> ColumnWord(std::string_view word) {
  for (const std::string_view colon : {std::string_view(":"), std::string_view("：")}) {
    const std::size_t at = word.find(colon);
    if (at == std::string_view::npos || at == 0) continue;
    const std::string title = NameKeyIgnoringCase(word.substr(0, at));
    for (std::size_t column = 0; column < kGridColumns; ++column) {
      if (NameKeyIgnoringCase(GridTitles[column]) == title) {
        return std::pair(column, word.substr(at + colon.size()));
      }
    }
  }
  return std::nullopt;
}

// The length of the blank at the front of `text`, 0 for none. The Chinese
// blank that an input method types counts as one too.
std::size_t BlankAt(std::string_view text) {
  constexpr std::string_view kIdeographicSpace = "\u3000";
  if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) return 1;
  return text.starts_with(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
}

}  // namespace

FindQuery ParseFindText(std::string_view typed) {
  FindQuery query;
  std::string_view rest = typed;
  while (!rest.empty()) {
    if (const std::size_t blank = BlankAt(rest)) {
      rest.remove_prefix(blank);
      continue;
    }
    std::size_t end = 0;
    while (end < rest.size() && !BlankAt(rest.substr(end))) ++end;
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    if (const auto column = ColumnWord(word)) {
      query.push_back({column->first, NameKeyIgnoringCase(column->second)});
    } else {
      query.push_back({std::nullopt, NameKeyIgnoringCase(word)});
    }
  }
  return query;
}

FoldedRow::FoldedRow(const CatalogRecord& row) {
  std::size_t size = 0;
  for (const CatalogField field : kCatalogFields) size += row.Field(field).size();
  text_.reserve(size);
  for (std::size_t column = 0; column < kGridColumns; ++column) {
    AppendNameKeyIgnoringCase(text_, row.Field(FieldOfColumn(column)));
    ends_[column] = static_cast<std::uint32_t>(text_.size());
  }
}

std::string_view FoldedRow::Field(std::size_t column) const {
  const std::size_t start = column == 0 ? 0 : ends_[column - 1];
  return std::string_view(text_).substr(start, ends_[column] - start);
}

bool RowMatches(const FindQuery& query, const CatalogRecord& row, const FoldedRow& folded) {
  for (const FindWord& word : query) {
    if (word.column) {
      const std::string& field = row.Field(FieldOfColumn(*word.column));
      const bool matches = word.folded.empty()
                               ? field.empty() || field == "0"
                               : folded.Field(*word.column).find(word.folded) != std::string::npos;
      if (!matches) return false;
      continue;
    }
    bool found = false;
    for (std::size_t column = 0; column < kGridColumns && !found; ++column) {
      found = folded.Field(column).find(word.folded) != std::string::npos;
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace shelvix::editor
