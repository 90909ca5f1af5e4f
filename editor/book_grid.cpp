#include "editor/book_grid.h"

#include "backups/replace.h"
#include "formats/line_file.h"
#include "formats/record.h"

namespace shelvix::editor {

CatalogRecords InitialGridRows() { return CatalogRecords(4); }

CatalogRecords GridRowsFromLines(const StringList& lines) {
  if (lines.empty()) return CatalogRecords(1);
  CatalogRecords rows;
  rows.reserve(lines.size());
  for (const std::string& line : lines) rows.push_back(CatalogRecord::Parse(line));
  return rows;
}

StringList LinesFromGridRows(const CatalogRecords& rows) {
  StringList lines;
  lines.reserve(rows.size());
  for (const CatalogRecord& row : rows) {
    if (!row.BookName().empty()) lines.push_back(row.Line());
  }
  return lines;
}

std::string CellText(std::string_view typed) { return WithoutFieldBreaks(typed); }

CatalogRecords LoadGridRows(const std::string& path) { return GridRowsFromLines(LoadLines(path)); }

std::string SaveGridRows(const CatalogRecords& rows, const std::string& path) {
  std::string bytes = EncodeLines(LinesFromGridRows(rows));
  ReplaceKeepingBackups({{path, bytes}}, WhenUnchanged::kSave, BackupCause::kGridSave);
  return bytes;
}

}  // namespace shelvix::editor
