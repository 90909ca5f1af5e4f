// The lines of the reader's library files this system reads and writes:
// catalog records and library lines.

#include "formats/catalog_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "formats/library_line.h"
#include "formats/reader_files.h"
#include "formats/record.h"

namespace shelvix {
namespace {

// Parse fills fields from the left and leaves the rest empty, while Line ends each of the six with
// "|", so the written form can differ from the line read. "A|B" comes back as "A|B|||||", with six
// separators.
TEST(CatalogRecord, ParsesNamedFieldsAndWritesSix) {
  using namespace std::string_literals;
  // The row with a NUL needs the s suffix on its literals: without it the string would end at the
  // NUL and the row would test "a" alone.
  const struct {
    std::string line;
    CatalogRecord record;
    std::string written;
  } cases[] = {
      {"B|D:\\books\\B|250||0||",
       {"B", "D:\\books\\B", "250", "", "0", ""},
       "B|D:\\books\\B|250||0||"},
      {"甲乙集|Z:\\甲|2|Lu Xun|123|1921|",
       {"甲乙集", "Z:\\甲", "2", "Lu Xun", "123", "1921"},
       "甲乙集|Z:\\甲|2|Lu Xun|123|1921|"},
      // Six fields without the last separator, fewer fields, more fields.
      {"a|b|c|d|e|f", {"a", "b", "c", "d", "e", "f"}, "a|b|c|d|e|f|"},
      {"A|B", {"A", "B", "", "", "", ""}, "A|B|||||"},
      {"独行", {"独行", "", "", "", "", ""}, "独行||||||"},
      {"", {}, "||||||"},
      {"a|b|c|d|e|f|g|h", {"a", "b", "c", "d", "e", "f"}, "a|b|c|d|e|f|"},
      {"|||||||", {}, "||||||"},
      // Any byte but "|" is a field's, a NUL too.
      {"a\0b|u|1||0||"s, {"a\0b"s, "u", "1", "", "0", ""}, "a\0b|u|1||0||"s},
  };
  for (const auto& c : cases) {
    const CatalogRecord record = CatalogRecord::Parse(c.line);
    EXPECT_EQ(record.bookName, c.record.bookName) << c.line;
    EXPECT_EQ(record.url, c.record.url) << c.line;
    EXPECT_EQ(record.pages, c.record.pages) << c.line;
    EXPECT_EQ(record.author, c.record.author) << c.line;
    EXPECT_EQ(record.ssNumber, c.record.ssNumber) << c.line;
    EXPECT_EQ(record.publicDate, c.record.publicDate) << c.line;
    EXPECT_EQ(record.Line(), c.written) << c.line;
    // Every field where GetField finds it.
    const std::string* fields[] = {&record.bookName, &record.url,      &record.pages,
                                   &record.author,   &record.ssNumber, &record.publicDate};
    // GetField counts from 1 and the array from 0. It reads the line as given, not the rewritten
    // one, so a field missing from a short line has to come back empty here too.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(*fields[n - 1], GetField(c.line, "|", n)) << c.line;
  }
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

}  // namespace
}  // namespace shelvix
