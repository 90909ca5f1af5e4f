#pragma once
// The catalog grid's contents without a toolkit: one catalog record per data
// row, one field per column. The windows show these rows through a model, so
// a catalog of 100,000 records opens without a widget per cell.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/catalog_record.h"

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

// The empty rows the grid shows where it has no record: four before the
// first catalog is loaded, one for a catalog without records. They are no
// records: nothing typed into them is kept, counted or saved.
inline constexpr std::size_t kBlankRowsBeforeLoad = 4;
inline constexpr std::size_t kBlankRowsOfEmptyCatalog = 1;

// A catalog file's records, one per line, and the user's edits of them.
// A save writes the file as it was read but for the records the user
// edited, so that a catalog another tool wrote comes back byte for byte:
// a record not edited keeps the bytes it was read with (its line end, fewer
// fields than six, text behind the sixth, an empty line, a last line without
// a line end, an empty 书名). An edited record is written as its six fields,
// each followed by "|", what stood behind the sixth and its own line end;
// emptying its 书名 leaves it out, which is how the user removes a record.
class BookGrid {
 public:
  BookGrid() = default;  // no records
  // The records of a catalog file's bytes (code page 936).
  static BookGrid FromBytes(std::string_view bytes);

  const CatalogRecords& Records() const { return records_; }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }

  // Changes a field of a record; false, and nothing edited, when the field
  // holds that text already.
  bool SetField(std::size_t record, CatalogField field, std::string text);
  // Replaces a record's fields with those of `edited`, as the user's edit.
  void SetRecord(std::size_t record, CatalogRecord edited);
  // Whether the user edited a record since it was read or last written.
  bool Edited(std::size_t record) const { return sources_.at(record).edited; }
  // Gives a field back a text it had, with the record's edited state then:
  // an edit taken back leaves the record's bytes as they were read.
  void RestoreField(std::size_t record, CatalogField field, std::string text, bool edited);

  // The bytes a save writes.
  std::string Bytes() const;
  // `bytes`, which Bytes() gave, were written: they are the file's from now
  // on, and no record counts as edited any more.
  void Written(std::string bytes);

 private:
  // Where a record's line, with its line end, stands in file_; none, size
  // 0, for an edited record that the last save left out.
  struct Source {
    std::size_t offset = 0;
    std::size_t size = 0;
    std::uint8_t endSize = 0;
    bool edited = false;
  };
  std::string_view LineEnd(const Source& source) const;
  std::string EditedLine(std::size_t record) const;

  std::string file_;  // the bytes as last read or written
  CatalogRecords records_;
  std::vector<Source> sources_;
};

// What a cell keeps of a text the user typed or pasted: all but "|", CR and
// LF, which would split or shift the record's fields when it is saved.
std::string CellText(std::string_view typed);

// A catalog file read into a grid, and the grid's bytes written over it
// after a backup of the old one. They throw Error("Cannot open file ...")
// and Error("Cannot create file ..."), and the backup's Error. The save
// gives back the bytes it wrote.
BookGrid LoadBookGrid(const std::string& path);
std::string SaveBookGrid(BookGrid& grid, const std::string& path);

}  // namespace shelvix::editor
