// The catalog grid's records: what a catalog file shows as and what a save
// writes back.

#include "editor/book_grid.h"

#include <gtest/gtest.h>

#include "catalog/scan.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "support/temp_dir.h"

namespace shelvix::editor {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;
using namespace std::string_literals;

TEST(BookGrid, EachLineIsARecordOfSixCells) {
  const BookGrid grid = BookGrid::FromBytes(
      Gbk("B|D:\\books\\B|250||0||\r\nA|B\n独行\r\r\na|b|c|d|e|f|g|h\n|Z:\\x|3||0||"));
  const CatalogRecords expected = {
      {"B", "D:\\books\\B", "250", "", "0", ""},
      {"A", "B", "", "", "", ""},
      {"独行", "", "", "", "", ""},
      {},
      CatalogRecord::Parse("a|b|c|d|e|f|g|h"),
      {"", "Z:\\x", "3", "", "0", ""},
  };
  EXPECT_EQ(grid.Records(), expected);
  EXPECT_EQ(grid.Records()[4].PublicDate(), "f");
  EXPECT_EQ(grid.Records()[4].Rest(), "g|h");
  EXPECT_TRUE(BookGrid::FromBytes("").empty());
}

// Catalogs other tools wrote: a save without an edit gives back their bytes.
TEST(BookGrid, ACatalogSavedWithoutAnEditIsTheSameBytes) {
  const std::string catalogs[] = {
      "B|D:\\B|250||0||\r\n",
      "LF|only|1||0||\nlines|x|2||0||\n",
      "three|fields|3\r\nA|B\r\n",
      "T|u|1||0|1999|extra|more|\r\n",
      "A|u|1||0||\r\n\r\n\r\nB|v|2||0||\r\n",           // blank lines
      "A|u|1||0||\r\nno line end at the end|v|2||0||",  // last line without a break
      "|u|1||0||\r\nB|v|2||0||\r\n",                    // an empty 书名
      "CR|only|1||0||\rLF CR\n\rmixed\r\n",
      "a\0b|u|1|\0|0||\r\n"s,
      "\xB8\xFD|\xFF\x80 invalid|1||0||\r\n",  // GBK and bytes that are none
      "",
  };
  TempDir dir;
  for (const std::string& bytes : catalogs) {
    EXPECT_EQ(BookGrid::FromBytes(bytes).Bytes(), bytes) << bytes;
    const std::string path = dir.Write("bklist.dat", bytes);
    BookGrid grid = LoadBookGrid(path);
    EXPECT_EQ(SaveBookGrid(grid, path), bytes);
    EXPECT_EQ(ReadBytes(path), bytes) << bytes;
  }
}

TEST(BookGrid, AnEditedRecordIsSixFieldsWhatFollowedThemAndItsOwnLineEnd) {
  const struct {
    std::string before;
    std::size_t record;
    CatalogField field;
    std::string text;
    std::string after;
  } cases[] = {
      {"A|u|1\nB|v|2||0|1999|extra|more|\n", 1, CatalogField::author, "鲁迅",
       "A|u|1\nB|v|2|鲁迅|0|1999|extra|more|\n"},
      {"A|u|1\r\nB", 0, CatalogField::author, "Au", "A|u|1|Au|||\r\nB"},
      {"A|u|1||0||\r\nB|v", 1, CatalogField::pages, "3", "A|u|1||0||\r\nB|v|3||||"},
      {"\r\nA|u|1||0||\r\n", 0, CatalogField::bookName, "X", "X||||||\r\nA|u|1||0||\r\n"},
      {"A|u|1||0||\rB|v|2||0||\r", 0, CatalogField::ssNumber, "7", "A|u|1||7||\rB|v|2||0||\r"},
      // Emptying 书名 removes the record, and only that one.
      {"A|u|1||0||\nB|v|2||0||\n", 0, CatalogField::bookName, "", "B|v|2||0||\n"},
      {"A|u|1||0||\r\nB|v", 1, CatalogField::bookName, "", "A|u|1||0||\r\n"},
      // An edit of a record without a 书名 leaves it out too.
      {"|u|1||0||\r\nB|v|2||0||\r\n", 0, CatalogField::author, "某", "B|v|2||0||\r\n"},
  };
  for (const auto& c : cases) {
    BookGrid grid = BookGrid::FromBytes(Gbk(c.before));
    EXPECT_TRUE(grid.SetField(c.record, c.field, c.text)) << c.before;
    EXPECT_EQ(grid.Bytes(), Gbk(c.after)) << c.before;
  }
}

// A lone lead byte closing a short line would pair with the "|" an edit
// writes after it: the broken byte goes, the fields stay where they are.
TEST(BookGrid, AnEditedRecordEndingInABrokenCharacterKeepsItsFields) {
  BookGrid grid = BookGrid::FromBytes("A|u|1||0|\xD2\r\nB|v|\xD2\xD2\xC4\r\n");
  EXPECT_EQ(grid.Bytes(), "A|u|1||0|\xD2\r\nB|v|\xD2\xD2\xC4\r\n");
  grid.SetField(0, CatalogField::author, "Au");
  grid.SetField(1, CatalogField::author, "Bu");
  const std::string written = grid.Bytes();
  EXPECT_EQ(written, "A|u|1|Au|0||\r\nB|v|\xD2\xD2|Bu|||\r\n");
  const BookGrid read = BookGrid::FromBytes(written);
  EXPECT_EQ(read.Records()[0].Author(), "Au");
  EXPECT_EQ(read.Records()[1].Author(), "Bu");
}

TEST(BookGrid, TheSameTextIsNoEdit) {
  BookGrid grid = BookGrid::FromBytes("three|fields|3\r\n");
  EXPECT_FALSE(grid.SetField(0, CatalogField::url, "fields"));
  EXPECT_FALSE(grid.SetField(0, CatalogField::author, ""));
  EXPECT_EQ(grid.Bytes(), "three|fields|3\r\n");
}

// After a save the file holds what it wrote: a second save starts from it,
// and a record the first left out comes back once it has a 书名 again.
TEST(BookGrid, ASaveIsTheFileTheNextSaveStartsFrom) {
  TempDir dir;
  const std::string path = dir.Write("bklist.dat", "A|u|1\nB|v|2\nC|w|3");
  BookGrid grid = LoadBookGrid(path);
  grid.SetField(0, CatalogField::author, "甲");
  grid.SetField(1, CatalogField::bookName, "");
  SaveBookGrid(grid, path);
  EXPECT_EQ(ReadBytes(path), Gbk("A|u|1|甲|||\nC|w|3"));
  EXPECT_EQ(grid.Bytes(), ReadBytes(path));
  ASSERT_EQ(grid.size(), 3u);  // the grid still shows the removed row

  grid.SetField(2, CatalogField::pages, "30");
  SaveBookGrid(grid, path);
  EXPECT_EQ(ReadBytes(path), Gbk("A|u|1|甲|||\nC|w|30||||"));
  grid.SetField(1, CatalogField::bookName, "B");
  SaveBookGrid(grid, path);
  EXPECT_EQ(ReadBytes(path), Gbk("A|u|1|甲|||\nB|v|2||||\r\nC|w|30||||"));
}

// "A\r", "X\n", "\n" without X would read back as "A\r\n", one line.
TEST(BookGrid, ARecordLeftOutJoinsNoLinesAroundIt) {
  TempDir dir;
  const std::string path = dir.Write("bklist.dat", "A|u|1\rX|v|2\n\nB|w|3");
  BookGrid grid = LoadBookGrid(path);
  grid.SetField(1, CatalogField::bookName, "");
  SaveBookGrid(grid, path);
  EXPECT_EQ(ReadBytes(path), "A|u|1\r\n\nB|w|3");
  EXPECT_EQ(LoadBookGrid(path).size(), 3u);
  grid.SetField(3, CatalogField::pages, "30");
  SaveBookGrid(grid, path);
  EXPECT_EQ(ReadBytes(path), "A|u|1\r\n\nB|w|30||||");
}

// A separator kept in a cell would shift the fields behind it, and a line break would split the
// record in two.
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
  BookGrid grid = LoadBookGrid(scanned);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    grid.SetRecord(i, CatalogRecord(grid.Records()[i]));  // every record written anew
  }
  SaveBookGrid(grid, resaved);
  EXPECT_EQ(ReadBytes(resaved), ReadBytes(scanned));
  EXPECT_NE(ReadBytes(scanned).find(Gbk("Ⅻ卷")), std::string::npos);
}

}  // namespace
}  // namespace shelvix::editor
