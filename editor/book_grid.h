#pragma once
// The catalog grid's contents without a toolkit: one catalog record per data
// row, one field per column. The Qt grid shows these rows through a model, so
// a catalog of 100,000 records opens without a widget per cell.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/catalog_record.h"
#include "formats/string_list.h"

namespace shelvix::editor {

// One column per field of a catalog record, in the record's order.
inline constexpr std::size_t kGridColumns = kCatalogFieldCount;
inline constexpr CatalogField FieldOfColumn(std::size_t column) {
  return static_cast<CatalogField>(column);
}

// The title row, in column order.
inline constexpr std::array<std::string_view, kGridColumns> GridTitles = {"书名", "地址", "页数",
                                                                          "作者", "SS号", "日期"};

inline constexpr std::array<int, kGridColumns> kGridColumnWidths = {160, 149, 38, 64, 63, 80};

inline std::string_view TitleOf(CatalogField field) {
  return GridTitles[static_cast<std::size_t>(field)];
}

// What the grid shows before the first load: four empty rows to type into.
CatalogRecords InitialGridRows();

// Record i is line i. No line gives one empty row.
CatalogRecords GridRowsFromLines(const StringList& lines);

// The line of each record whose 书名 is not empty.
StringList LinesFromGridRows(const CatalogRecords& rows);

// What a cell keeps of a text the user typed or pasted: all but "|", CR and
// LF, which would split or shift the record's fields when it is saved.
std::string CellText(std::string_view typed);

// A catalog file into rows, and rows into a catalog file, replacing it after
// a backup of the old one. They throw Error("Cannot open file ...") and
// Error("Cannot create file ..."), and the backup's Error. The save gives
// back the bytes it wrote.
CatalogRecords LoadGridRows(const std::string& path);
std::string SaveGridRows(const CatalogRecords& rows, const std::string& path);

}  // namespace shelvix::editor
