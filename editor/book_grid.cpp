#include "editor/book_grid.h"

#include "formats/backups.h"
#include "formats/line_file.h"
#include "formats/record.h"

namespace shelvix::editor {

GridRows InitialGridRows() { return GridRows(4); }

GridRows GridRowsFromLines(const StringList& lines) {
  if (lines.empty()) return GridRows(1);
  GridRows rows(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // One pass over the line: its fields in order, the missing ones empty.
    std::string_view rest = lines[i];
    for (std::string& cell : rows[i]) {
      const std::size_t end = rest.find(kFieldSeparator);
      cell.assign(rest.substr(0, end));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + kFieldSeparator.size());
    }
  }
  return rows;
}

StringList LinesFromGridRows(const GridRows& rows) {
  StringList lines;
  lines.reserve(rows.size());
  for (const GridRow& row : rows) {
    if (row[0].empty()) continue;
    std::string& line = lines.emplace_back();
    std::size_t size = 0;
    for (const std::string& cell : row) size += cell.size() + 1;
    line.reserve(size);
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
  ReplaceKeepingBackups({{path, EncodeLines(LinesFromGridRows(rows))}}, WhenUnchanged::kSave);
}

}  // namespace shelvix::editor
