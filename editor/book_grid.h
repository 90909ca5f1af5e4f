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

inline constexpr std::size_t kGridColumns = 6;

// The title row, in column order: the fields of a catalog record.
inline constexpr std::array<std::string_view, kGridColumns> GridTitles = {"书名", "地址", "页数",
                                                                          "作者", "SS号", "日期"};

inline constexpr std::array<int, kGridColumns> kGridColumnWidths = {160, 149, 38, 64, 63, 80};

using GridRow = std::array<std::string, kGridColumns>;
// The data rows; the grid's row count is their number plus the title row.
using GridRows = std::vector<GridRow>;

// What the grid shows before the first load: four empty rows to type into.
GridRows InitialGridRows();

// Row i holds fields 1 to 6 of line i; text behind the sixth field is not
// kept. No line gives one empty row.
GridRows GridRowsFromLines(const StringList& lines);

// One record per row whose first cell is not empty: the six cells, each
// followed by "|".
StringList LinesFromGridRows(const GridRows& rows);
// The catalog record a row holds.
CatalogRecord RecordOfRow(const GridRow& row);

// What a cell keeps of a text the user typed or pasted: all but "|", CR and
// LF, which would split or shift the record's fields when it is saved.
std::string CellText(std::string_view typed);

// A catalog file into rows, and rows into a catalog file, replacing it after
// a backup of the old one. They throw Error("Cannot open file ...") and
// Error("Cannot create file ..."), and the backup's Error. The save gives
// back the bytes it wrote.
GridRows LoadGridRows(const std::string& path);
std::string SaveGridRows(const GridRows& rows, const std::string& path);

}  // namespace shelvix::editor
