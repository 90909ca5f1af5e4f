// The catalog grid's rows: what a record shows as and what it saves back as.

#include "editor/book_grid.h"

#include <gtest/gtest.h>

#include "catalog/scan.h"
#include "formats/line_file.h"
#include "support/temp_dir.h"

namespace shelvix::editor {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;
using namespace std::string_literals;

TEST(BookGrid, RecordsShowAsSixCellsAndSaveBackWithWhatFollowedTheSixth) {
  const struct {
    const char* record;
    CatalogRecord cells;
    const char* saved;  // nullptr: the row is dropped
  } cases[] = {
      {"B|D:\\books\\B|250||0||",
       {"B", "D:\\books\\B", "250", "", "0", ""},
       "B|D:\\books\\B|250||0||"},
      {"A|B", {"A", "B", "", "", "", ""}, "A|B|||||"},
      {"独行", {"独行", "", "", "", "", ""}, "独行||||||"},
      {"a|b|c|d|e|f|g|h", {"a", "b", "c", "d", "e", "f"}, "a|b|c|d|e|f|g|h"},
      {"|Z:\\x|3||0||", {"", "Z:\\x", "3", "", "0", ""}, nullptr},
      {"", {"", "", "", "", "", ""}, nullptr},
  };
  for (const auto& c : cases) {
    const CatalogRecords rows = GridRowsFromLines({c.record});
    ASSERT_EQ(rows.size(), 1u) << c.record;
    for (const CatalogField field : kCatalogFields) {
      EXPECT_EQ(rows[0].Field(field), c.cells.Field(field)) << c.record;
    }
    const StringList saved = LinesFromGridRows(rows);
    EXPECT_EQ(saved, c.saved ? StringList{c.saved} : StringList{}) << c.record;
  }
}

TEST(BookGrid, ACellKeepsAllButFieldSeparatorsAndLineBreaks) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"Foo|Bar", "FooBar"}, {"金庸\r\n", "金庸"},         {"|\r\n|", ""},
      {"a\rb\nc", "abc"},    {"plain 文字", "plain 文字"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CellText(c.typed), c.kept) << c.typed;
}

TEST(BookGrid, AnEmptyCatalogShowsOneEmptyRowAndSavesAnEmptyFile) {
  TempDir dir;
  const std::string path = dir.Write("bklist.dat", "");
  const CatalogRecords rows = LoadGridRows(path);
  EXPECT_EQ(rows, CatalogRecords(1));
  SaveGridRows(rows, path);
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(InitialGridRows(), CatalogRecords(4));
}

// A NUL is a byte of its cell, and the records behind it stay.
TEST(BookGrid, ACatalogHoldingANulSavesBackByteForByte) {
  TempDir dir;
  const std::string bytes = Gbk("甲\0乙|D:\\甲|2|\0|0||\r\nB|D:\\B|1|Au|7|2001|\r\n"s);
  const std::string path = dir.Write("bklist.dat", bytes);
  const CatalogRecords rows = LoadGridRows(path);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Field(CatalogField::bookName), "甲\0乙"s);
  SaveGridRows(rows, path);
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(BookGrid, AScannedCatalogSavedUneditedIsTheSameBytes) {
  TempDir dir;
  dir.Pages("books/甲 乙", 2);
  dir.Pages("books/子/Ⅻ卷", 250);
  dir.Pages("books/子/空/€书", 1);
  dir.Pages("books/Mixed Case", 3, ".PDG");
  StringList records;
  ScanBookFolders(dir / "books", ScanOptions{}, records);
  ASSERT_EQ(records.size(), 4u);
  const std::string scanned = dir / "scanned.dat";
  SaveLines(records, scanned);

  const std::string resaved = dir / "resaved.dat";
  SaveGridRows(LoadGridRows(scanned), resaved);
  EXPECT_EQ(ReadBytes(resaved), ReadBytes(scanned));
  EXPECT_NE(ReadBytes(scanned).find(Gbk("Ⅻ卷")), std::string::npos);
}

}  // namespace
}  // namespace shelvix::editor
