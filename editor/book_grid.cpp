#include "editor/book_grid.h"

#include "backups/replace.h"
#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "formats/record.h"

namespace shelvix::editor {

GridRows InitialGridRows() { return GridRows(4); }

GridRows GridRowsFromLines(const StringList& lines) {
  if (lines.empty()) return GridRows(1);
  GridRows rows;
  rows.reserve(lines.size());
  for (const std::string& line : lines) {
    CatalogRecord record = CatalogRecord::Parse(line);
    rows.push_back({std::move(record.bookName), std::move(record.url), std::move(record.pages),
                    std::move(record.author), std::move(record.ssNumber),
                    std::move(record.publicDate)});
  }
  return rows;
}

StringList LinesFromGridRows(const GridRows& rows) {
  StringList lines;
  lines.reserve(rows.size());
  for (const GridRow& row : rows) {
    if (row[0].empty()) continue;
    lines.push_back(RecordOfRow(row).Line());
  }
  return lines;
}

CatalogRecord RecordOfRow(const GridRow& row) {
  return {row[0], row[1], row[2], row[3], row[4], row[5]};
}

std::string CellText(std::string_view typed) { return WithoutFieldBreaks(typed); }

GridRows LoadGridRows(const std::string& path) { return GridRowsFromLines(LoadLines(path)); }

std::string SaveGridRows(const GridRows& rows, const std::string& path) {
  std::string bytes = EncodeLines(LinesFromGridRows(rows));
  ReplaceKeepingBackups({{path, bytes}}, WhenUnchanged::kSave, BackupCause::kGridSave);
  return bytes;
}

}  // namespace shelvix::editor
