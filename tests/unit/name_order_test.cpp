// Names as Windows orders and matches them, on every platform.

#include "formats/name_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode.h"

namespace shelvix {
namespace {

TEST(SortLikeNtfs, OrdersByUpperCasedUtf16Units) {
  std::vector<std::string> names = {
      "b",
      "A",
      "_x",
      "a",
      "\xE4\xB9\xA6",      // 书 U+4E66
      "\xF0\x9F\x93\x9A",  // 📚 U+1F4DA: a surrogate pair, below U+E000 in UTF-16
      "\xEE\x80\x80",      // U+E000
      "\xC3\xA9",          // é, upper-cased to É U+00C9
      "\xC3\x89t",         // Ét
      "Z",
  };
  SortLikeNtfs(names);
  const std::vector<std::string> expected = {
      "A",
      "a",
      "b",
      "Z",
      "_x",
      "\xC3\xA9",
      "\xC3\x89t",
      "\xE4\xB9\xA6",
      "\xF0\x9F\x93\x9A",
      "\xEE\x80\x80",
  };
  EXPECT_EQ(names, expected);
}

TEST(SortLikeNtfs, NamesEqualButForCaseKeepTheirByteOrder) {
  std::vector<std::string> names = {"bk", "BK", "Bk", "bK"};
  SortLikeNtfs(names);
  EXPECT_EQ(names, (std::vector<std::string>{"BK", "Bk", "bK", "bk"}));
}

TEST(NamesEqualIgnoringCase, MatchesAsWindowsMatchesNames) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"bkList.dat", "BKLIST.DAT", true},
      {"Local", "local", true},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", true},  // été / ÉTÉ
      {"书目整理", "书目整理", true},
      {"bklist.dat", "bklist.da", false},
      {"bklist.dat", "bklist.dat2", false},
      {"\xFF", "\xFE", false},  // bytes that are no UTF-8 compare as themselves
      {"\xFF", "\xFF", true},
      {"\xFF", "\xED\xB3\xBF", true},  // a byte that is no UTF-8 is its escape U+DCFF
      {"Книга", "КНИГА", true},
      {"ａｂｃ", "ＡＢＣ", true},  // full-width letters
      {"Z:\\books\\Книга", "z:\\BOOKS\\кНИГА", true},
      {"Книга", "Книги", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::NamesEqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // The key of a lookup matches exactly as the comparison does.
    EXPECT_EQ(NameKeyIgnoringCase(c.a) == NameKeyIgnoringCase(c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace shelvix
