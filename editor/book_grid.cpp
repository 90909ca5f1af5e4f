#include "editor/book_grid.h"

#include "library/line_file.h"
#include "library/record.h"

namespace shelvix::editor {

GridRows InitialGridRows() { return GridRows(4); }

GridRows GridRowsFromLines(const StringList& lines) {
  if (lines.empty()) return GridRows(1);
  GridRows rows(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t c = 0; c < kGridColumns; ++c) {
      rows[i][c] = GetField(lines[i], kFieldSeparator, static_cast<int>(c) + 1);
    }
  }
  return rows;
}

StringList LinesFromGridRows(const GridRows& rows) {
  StringList lines;
  for (const GridRow& row : rows) {
    if (row[0].empty()) continue;
    std::string& line = lines.emplace_back();
    for (const std::string& cell : row) {
      line += cell;
      line += kFieldSeparator;
    }
  }
  return lines;
}

std::string CellText(std::string_view typed) { return WithoutFieldBreaks(typed); }

GridRows LoadGridRows(const std::string& path) { return GridRowsFromLines(LoadLines(path)); }

void SaveGridRows(const GridRows& rows, const std::string& path) {
  SaveLines(LinesFromGridRows(rows), path);
}

}  // namespace shelvix::editor
