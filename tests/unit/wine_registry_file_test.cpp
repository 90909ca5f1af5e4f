// The reader's registry value as Wine keeps it in system.reg.

#include "reader/wine_registry_file.h"

#include <gtest/gtest.h>

#include <string>

namespace shelvix::platform {
namespace {

// Checks how one value is read out of the text of Wine's system.reg. FindRegistryFileValue gets
// the file's text, a key and a value name, and returns the value's type and decoded text, or
// nothing. The table of cases covers the forms a value line can take, with InKey wrapping each in
// a small file; the tests after it cover finding the key, the default value and damaged lines.
constexpr std::string_view kKey = "Software\\SuperStar\\SSReader";

// Puts the value lines under the key that kKey names, behind what a real file has around them: a
// header, a comment, the number after the key and a "#time" line. The reader has to pass over all
// of these. Backslashes in a key line are doubled in the file, while kKey has them single.
std::string InKey(std::string_view lines) {
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n"
         "[Software\\\\SuperStar\\\\SSReader] 1700000000\n#time=1d9\n" +
         std::string(lines) + "\n";
}

struct ValueCase {
  const char* name;
  std::string_view lines;  // the key's value lines
  // The registry's own type numbers: 1 string, 2 expandable string, 3 binary, 4 dword, 7
  // multi-string. Only 1 and 2 carry text here; for the others the type is reported and the text
  // stays empty.
  std::uint32_t type;
  std::string text;
};
// Names the case in the test list, not its bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class WineRegistryValue : public testing::TestWithParam<ValueCase> {};

TEST_P(WineRegistryValue, IsDecoded) {
  const auto value = FindRegistryFileValue(InKey(GetParam().lines), kKey, "Path");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->type, GetParam().type);
  EXPECT_EQ(value->text, GetParam().text);
}

// An \x escape takes at most four hex digits: in "\x41\x00420" the first gives A, the second takes
// 0042 for B, and the last 0 is an ordinary character. Two escapes that form a surrogate pair
// become one character of four UTF-8 bytes; half a pair becomes U+FFFD. In the hex forms two bytes
// make one UTF-16 unit, low byte first, so 43,00 is "C", and the closing 00,00 is optional.
INSTANTIATE_TEST_SUITE_P(
    Forms, WineRegistryValue,
    testing::Values(ValueCase{"PlainString", R"("Path"="C:\\Program Files\\SSReader")", 1,
                              "C:\\Program Files\\SSReader"},
                    ValueCase{"QuoteAndEscapes", R"("Path"="a\"b\tc\nd")", 1, "a\"b\tc\nd"},
                    // Wine writes characters above 127 as \x escapes of UTF-16 units.
                    ValueCase{"HexEscapeChinese", R"("Path"="D:\\\x8d85\x661f")", 1, "D:\\超星"},
                    ValueCase{"HexEscapeShortAndStopsAtFour", R"("Path"="\x41\x00420")", 1, "AB0"},
                    ValueCase{"SurrogatePair", R"("Path"="\xd83d\xde00")", 1, "\xF0\x9F\x98\x80"},
                    ValueCase{"LoneSurrogateBecomesReplacement", R"("Path"="a\xd800b")", 1,
                              "a\xEF\xBF\xBD"
                              "b"},
                    ValueCase{"Octal", R"("Path"="\101\102x")", 1, "ABx"},
                    ValueCase{"UnknownEscapeIsTheLetter", R"("Path"="\q\x")", 1, "qx"},
                    ValueCase{"RawUtf8Bytes", "\"Path\"=\"C:\\\\\xE8\xB6\x85\xE6\x98\x9F\"", 1,
                              "C:\\超星"},
                    ValueCase{"ExpandString", R"("Path"=str(2):"%ProgramFiles%\\SSReader")", 2,
                              "%ProgramFiles%\\SSReader"},
                    ValueCase{"NamesIgnoreCase", R"("PATH"="x")", 1, "x"},
                    ValueCase{"EmptyString", R"("Path"="")", 1, ""},
                    ValueCase{"TrailingNulsRemoved", R"("Path"="C:\\R\0\0")", 1, "C:\\R"},
                    // "C:\R" as UTF-16LE bytes with its terminator, over two lines.
                    ValueCase{"HexStringOverTwoLines",
                              "\"Path\"=hex(1):43,00,3a,00,\\\n  5c,00,52,00,00,00", 1, "C:\\R"},
                    ValueCase{"HexExpandString", "\"Path\"=hex(2):41,00", 2, "A"},
                    ValueCase{"Dword", "\"Path\"=dword:0000002a", 4, ""},
                    ValueCase{"Binary", "\"Path\"=hex:01,02", 3, ""},
                    ValueCase{"MultiString", "\"Path\"=str(7):\"a\\0b\\0\"", 7, ""},
                    ValueCase{"CrLfLines", "\"Other\"=\"1\"\r\n\"Path\"=\"C:\\\\R\"\r", 1, "C:\\R"},
                    ValueCase{"FirstReadableLineWins",
                              "\"Path\"=\"unterminated\n\"Path\"=\"C:\\\\R\"", 1, "C:\\R"}),
    [](const testing::TestParamInfo<ValueCase>& row) { return std::string(row.param.name); });

TEST(WineRegistryFile, FindsTheKeyWhateverItsCaseAndSkipsOthers) {
  // The two keys before the right one have a Path of their own. One continues the last name and
  // the other is a subkey, so comparing only the beginning of the key would return "wrong" or
  // "sub".
  const std::string text =
      "[Software\\\\SuperStarX] 1\n\"Path\"=\"wrong\"\n"
      "[software\\\\superstar\\\\ssreader\\\\Sub] 1\n\"Path\"=\"sub\"\n"
      "[SOFTWARE\\\\SUPERSTAR\\\\SSREADER] 1\n\"Path\"=\"right\"\n";
  // The key may be given with a leading backslash, and the value name in another case than the
  // file has.
  const auto value = FindRegistryFileValue(text, "\\SOFTWARE\\SuperStar\\SSReader", "path");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->text, "right");
}

TEST(WineRegistryFile, DefaultValueIsTheAtLine) {
  // An empty value name asks for the key's default value, which the file writes as "@" without
  // quotes.
  const auto value = FindRegistryFileValue(InKey("@=\"default\"\n\"Path\"=\"p\""), kKey, "");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->text, "default");
}

// Lines that cannot be read stand for a missing value, never for a wrong one.
TEST(WineRegistryFile, MissingOrUnreadableValuesAreAbsent) {
  // One bad part makes the whole value absent, with no partial text: "4z" is no byte, an open
  // quote has no end, and "hexagon" only begins like a hex value. A name without quotes is no
  // value line at all.
  const std::string_view cases[] = {
      "",
      "\"Other\"=\"C:\\\\R\"",
      "\"Path\"=\"unterminated",
      "\"Path\"=\"ends in an escape\\",
      "\"Path\"",
      "\"Path\"=",
      "\"Path\"=str(2):",
      "\"Path\"=str(:\"x\"",
      "\"Path\"=hex(1):4z,00",
      "\"Path\"=hexagon",
      "\"Path\"=unknown:1",
      "\"Pa",
      "Path=\"x\"",
  };
  for (const std::string_view lines : cases) {
    EXPECT_FALSE(FindRegistryFileValue(InKey(lines), kKey, "Path").has_value()) << lines;
  }
  EXPECT_FALSE(FindRegistryFileValue("", kKey, "Path").has_value());
  // A hex value cut off after its continuation mark, at the end of the file.
  EXPECT_FALSE(FindRegistryFileValue("[Software\\\\SuperStar\\\\SSReader]\n\"Path\"=hex(1):41,\\",
                                     kKey, "Path"));
  // The file ends before the "]" of the key line, so there is no key to look in.
  EXPECT_FALSE(
      FindRegistryFileValue("[Software\\\\SuperStar\\\\SSReader", kKey, "Path").has_value());
  // A value of another key that follows an unreadable key line.
  EXPECT_FALSE(
      FindRegistryFileValue("[Software\\\\SuperStar\\\\SSReader\n\"Path\"=\"x\"\n", kKey, "Path"));
}

}  // namespace
}  // namespace shelvix::platform
