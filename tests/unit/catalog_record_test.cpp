// The lines of the reader's library files this system reads and writes:
// catalog records and library lines.

#include "formats/catalog_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "formats/book_info_file.h"
#include "formats/library_line.h"
#include "formats/reader_files.h"
#include "formats/record.h"

namespace shelvix {
namespace {

TEST(CatalogRecord, ParsesNamedFieldsAndKeepsWhatStandsBehindTheSixth) {
  using namespace std::string_literals;
  const struct {
    std::string line;
    std::array<std::string, 6> fields;
    std::string rest;
    std::string written;
  } cases[] = {
      {"B|D:\\books\\B|250||0||",
       {"B", "D:\\books\\B", "250", "", "0", ""},
       "",
       "B|D:\\books\\B|250||0||"},
      {"甲乙集|Z:\\甲|2|Lu Xun|123|1921|",
       {"甲乙集", "Z:\\甲", "2", "Lu Xun", "123", "1921"},
       "",
       "甲乙集|Z:\\甲|2|Lu Xun|123|1921|"},
      // Six fields without the last separator, and fewer fields: six, each
      // closed.
      {"a|b|c|d|e|f", {"a", "b", "c", "d", "e", "f"}, "", "a|b|c|d|e|f|"},
      {"A|B", {"A", "B", "", "", "", ""}, "", "A|B|||||"},
      {"独行", {"独行", "", "", "", "", ""}, "", "独行||||||"},
      {"", {}, "", "||||||"},
      // More fields: what stands behind the sixth "|" stays as it is.
      {"a|b|c|d|e|f|g|h", {"a", "b", "c", "d", "e", "f"}, "g|h", "a|b|c|d|e|f|g|h"},
      {"T|u|1||0|1999|extra|more|",
       {"T", "u", "1", "", "0", "1999"},
       "extra|more|",
       "T|u|1||0|1999|extra|more|"},
      {"|||||||", {}, "|", "|||||||"},
      // Any byte but "|" is a field's, a NUL too.
      {"a\0b|u|1||0||"s, {"a\0b"s, "u", "1", "", "0", ""}, "", "a\0b|u|1||0||"s},
  };
  for (const auto& c : cases) {
    const CatalogRecord record = CatalogRecord::Parse(c.line);
    const std::string* named[] = {&record.BookName(), &record.Url(),      &record.Pages(),
                                  &record.Author(),   &record.SsNumber(), &record.PublicDate()};
    for (const CatalogField field : kCatalogFields) {
      const auto n = static_cast<std::size_t>(field);
      EXPECT_EQ(record.Field(field), c.fields[n]) << c.line << " field " << n + 1;
      EXPECT_EQ(*named[n], c.fields[n]) << c.line;
      // Every field where GetField finds it.
      EXPECT_EQ(record.Field(field), GetField(c.line, "|", static_cast<int>(n) + 1)) << c.line;
    }
    EXPECT_EQ(record.Rest(), c.rest) << c.line;
    EXPECT_EQ(record.Line(), c.written) << c.line;
  }
}

TEST(CatalogRecord, AnEditedFieldKeepsTheRest) {
  CatalogRecord record = CatalogRecord::Parse("T|u|1||0|1999|extra|more|");
  record.Field(CatalogField::author) = "鲁迅";
  EXPECT_EQ(record.Line(), "T|u|1|鲁迅|0|1999|extra|more|");
}

// The page count turns into decimal text, the number field gets "0", and author and date stay
// empty.
TEST(CatalogRecord, OfABookFolderAsTheScanWritesIt) {
  EXPECT_EQ(CatalogRecord::OfBook("B", "D:\\books\\B", 250).Line(), "B|D:\\books\\B|250||0||");
}

// The field list names the fields the records under it have.
TEST(CatalogRecord, HasTheFieldsTheFieldListNames) {
  const StringList fieldList = FieldListLines();
  // The names on a field list line have no separator after the last, hence the one added.
  auto namedFields = [&](std::string_view key) {
    for (const std::string& line : fieldList) {
      if (line.starts_with(key)) return 1 + std::count(line.begin(), line.end(), '|');
    }
    // Typed to match what std::count yields, as the lambda's return statements must agree. A key
    // that is not found gives 0, which fails the comparison below.
    return std::ptrdiff_t{0};
  };
  const std::string record = CatalogRecord::OfBook("B", "u", 1).Line();
  // A record closes its last field with "|" as well, so its separators equal its fields and
  // nothing is added. The category line ends without one and is counted like the names.
  EXPECT_EQ(namedFields("list="), std::count(record.begin(), record.end(), '|'));
  const std::string_view category = kOwnCategoryLine;
  EXPECT_EQ(namedFields("tree="), 1 + std::count(category.begin(), category.end(), '|'));
}

// The name alone decides, compared whole and untrimmed: our name with another folder is ours,
// while our folder under an empty name, or our name with a blank after it, is not.
TEST(LibraryLine, OnlyALineNamedExactlySoIsOurs) {
  const struct {
    std::string_view line;
    std::string_view name;
    std::string_view folder;
    bool ours;
  } cases[] = {
      {kOwnLibraryLine, "书目整理", "\\书目整理\\", true},
      {"书目整理", "书目整理", "", true},
      {"书目整理|\\elsewhere\\|x|||", "书目整理", "\\elsewhere\\", true},
      {"书目整理2|\\其他\\|a|b|c|d", "书目整理2", "\\其他\\", false},
      {"书目整理备份|\\书目整理备份\\||||", "书目整理备份", "\\书目整理备份\\", false},
      {"书目整理 |\\书目整理\\||||", "书目整理 ", "\\书目整理\\", false},
      {"本地图书馆|\\本地\\||||", "本地图书馆", "\\本地\\", false},
      {"|\\书目整理\\||||", "", "\\书目整理\\", false},
      {"", "", "", false},
  };
  for (const auto& c : cases) {
    const LibraryLine line = LibraryLine::Parse(c.line);
    EXPECT_EQ(line.name, c.name) << c.line;
    EXPECT_EQ(line.folder, c.folder) << c.line;
    EXPECT_EQ(IsOwnLibraryLine(c.line), c.ours) << c.line;
  }
}

// The category's name and its catalog file's name; the reader's other
// fields, and lines that lack fields, give nothing else.
TEST(CategoryLine, NameAndCatalogFile) {
  const struct {
    std::string_view line;
    std::string_view name;
    std::string_view catalogFile;
  } cases[] = {
      {kOwnCategoryLine, "书目整理", "bklist.dat"},
      {"武侠|tree.dat|wuxia.dat|1|2|3|4", "武侠", "wuxia.dat"},
      {"言情||", "言情", ""},
      {"言情", "言情", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const CategoryLine line = CategoryLine::Parse(c.line);
    EXPECT_EQ(line.name, c.name) << c.line;
    EXPECT_EQ(line.catalogFile, c.catalogFile) << c.line;
  }
}

// A new bookinfo.dat holds these five lines, in this order.
TEST(BookInfoFile, NewFileLines) {
  EXPECT_EQ(NewBookInfoLines("射雕", 250), (StringList{"[General Information]", "书名=射雕",
                                                       "作者=Foldwren", "页数=250", "SS号=0"}));
}

}  // namespace
}  // namespace shelvix
