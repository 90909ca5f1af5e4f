#include "editor/row_filter.h"

#include <tuple>
#include <utility>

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

// The word at the front of `text` after any blanks, and the text behind it.
std::pair<std::string_view, std::string_view> NextWord(std::string_view text) {
  while (const std::size_t blank = BlankAt(text)) text.remove_prefix(blank);
  std::size_t end = 0;
  while (end < text.size() && !BlankAt(text.substr(end))) ++end;
  return {text.substr(0, end), text.substr(end)};
}

}  // namespace

FindQuery ParseFindText(std::string_view typed) {
  FindQuery query;
  for (auto [word, rest] = NextWord(typed); !word.empty(); std::tie(word, rest) = NextWord(rest)) {
    const auto column = ColumnWord(word);
    if (!column) {
      query.push_back({std::nullopt, NameKeyIgnoringCase(word)});
      continue;
    }
    std::string_view text = column->second;
    // "作者: 鲁迅": the text may stand behind blanks, unless it is a column
    // word of its own.
    if (text.empty()) {
      const auto [next, after] = NextWord(rest);
      if (!next.empty() && !ColumnWord(next)) {
        text = next;
        rest = after;
      }
    }
    query.push_back({column->first, NameKeyIgnoringCase(text)});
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
