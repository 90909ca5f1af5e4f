// Delimited records and directory paths.

#include "formats/record.h"

#include <gtest/gtest.h>

#include "formats/paths.h"
#include "platform/path_names.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

struct FieldCase {
  std::string record;
  std::string separator;
  int n;
  std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.record << "\" " << c.n; }

class GetFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, TakesTheNthPiece) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(GetField(c.record, c.separator, c.n), c.field)
      << "record \"" << c.record << "\" separator \"" << c.separator << "\" n " << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Records, GetFieldTest,
    testing::Values(FieldCase{"a|b|c", "|", 1, "a"}, FieldCase{"a|b|c", "|", 2, "b"},
                    FieldCase{"a|b|c", "|", 3, "c"}, FieldCase{"a|b|c", "|", 4, ""},
                    FieldCase{"a|b|c", "|", 0, ""}, FieldCase{"a|b|c", "|", -1, ""},
                    FieldCase{"a||c", "|", 2, ""}, FieldCase{"a||c", "|", 3, "c"},
                    FieldCase{"a|b|", "|", 3, ""}, FieldCase{"a|b|", "|", 2, "b"},
                    FieldCase{"abc", "|", 1, "abc"}, FieldCase{"abc", "|", 2, ""},
                    FieldCase{"", "|", 1, ""}, FieldCase{"|", "|", 1, ""},
                    // Separators of several characters are removed whole and
                    // do not overlap.
                    FieldCase{"a::b::c", "::", 2, "b"}, FieldCase{"a:::b", "::", 2, ":b"},
                    FieldCase{"书名|地址|页数", "|", 2, "地址"},
                    FieldCase{"书目整理||bklist.dat||||", "|", 3, "bklist.dat"},
                    FieldCase{"书目整理|\\书目整理\\||||", "|", 2, "\\书目整理\\"}));

TEST(GetField, LeavesTheRecordAlone) {
  // A record the caller may change, read field after field: a reading that
  // consumed its record, or carried its place from one call to the next,
  // would give the wrong later fields.
  std::string record = "a|b|c";
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(GetField(record, "|", 2), "b");
    EXPECT_EQ(GetField(record, "|", 1), "a");
    EXPECT_EQ(GetField(record, "|", 3), "c");
    EXPECT_EQ(record, "a|b|c");
  }
}

TEST(Paths, StripsOneTrailingSeparator) {
  using test::Native;
  EXPECT_EQ(StripTrailingSeparator(""), "");
  EXPECT_EQ(StripTrailingSeparator(Native("/books/")), Native("/books"));
  EXPECT_EQ(StripTrailingSeparator(Native("/books//")), Native("/books/"));
  EXPECT_EQ(StripTrailingSeparator(Native("/books")), Native("/books"));
  // The root loses its separator and joins back to the same place.
  EXPECT_EQ(StripTrailingSeparator(Native("/")), "");
  EXPECT_EQ(JoinPath(StripTrailingSeparator(Native("/")), "A"), Native("/A"));
  EXPECT_EQ(JoinPath(Native("/books"), "A"), Native("/books/A"));
}

// One answer for each: a root keeps its separator, a bare name has no
// parent and is its own base name.
TEST(Paths, ParentDirectoryAndBaseName) {
  using test::Native;
  struct Case {
    std::string path, parent, base;
  };
  std::vector<Case> cases = {{Native("/a/b.dat"), Native("/a"), "b.dat"},
                             {Native("/x"), Native("/"), "x"},
                             {Native("/"), Native("/"), ""},
                             {"b.dat", "", "b.dat"},
                             {"", "", ""}};
#ifdef _WIN32
  cases.push_back({"C:\\x", "C:\\", "x"});
  cases.push_back({"C:/a/b", "C:/a", "b"});
#endif
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ParentDirectory(c.path), c.parent) << c.path;
    EXPECT_EQ(platform::BaseName(c.path), c.base) << c.path;
  }
}

#ifdef _WIN32
TEST(Paths, ADriveRootJoinsBackToTheDrive) {
  EXPECT_EQ(StripTrailingSeparator("D:\\"), "D:");
  EXPECT_EQ(JoinPath(StripTrailingSeparator("D:\\"), "books"), "D:\\books");
  EXPECT_EQ(JoinPath(StripTrailingSeparator("\\\\server\\share\\"), "A"), "\\\\server\\share\\A");
}
#endif

}  // namespace
}  // namespace shelvix
