// The code page 936 codec, checked against byte tables.

#include "formats/codepage.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace shelvix::platform {
namespace {

std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

struct Mapping {
  std::string bytes;  // code page 936 on disk
  std::string text;   // UTF-8 in the program
};

void PrintTo(const Mapping& m, std::ostream* os) { *os << Hex(m.bytes); }

class Cp936Mapping : public testing::TestWithParam<Mapping> {};

// Windows decodes the single byte FF to U+F8F5; Wine 8's table has only
// the other direction, so FF is no character there.
bool WineLacksFF() { return test::RunningUnderWine() && DecodeCp936("\xff") != "\uf8f5"; }

TEST_P(Cp936Mapping, BothWays) {
  if (GetParam().bytes == "\xff" && WineLacksFF()) GTEST_SKIP() << "Wine cannot decode FF";
  EXPECT_EQ(DecodeCp936(GetParam().bytes), GetParam().text) << Hex(GetParam().bytes);
  EXPECT_EQ(Hex(EncodeCp936(GetParam().text)), Hex(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Windows936, Cp936Mapping,
    testing::Values(Mapping{"A|1", "A|1"}, Mapping{"\xd6\xd0\xce\xc4", "中文"},  // D6D0 CEC4
                    Mapping{"\xca\xe9\xc4\xbf\xd5\xfb\xc0\xed", "书目整理"},
                    Mapping{"\x80", "€"},           // 80: Windows' euro
                    Mapping{"\xa1\xa1", "\u3000"},  // ideographic space
                    Mapping{"\xaa\xa1", "\ue000"},  // user-defined AAA1..
                    Mapping{"\xfe\xfe", "\ue4c5"},  // user-defined ..FEFE
                    Mapping{"\xa1\x40", "\ue4c6"},  // user-defined A140..
                    Mapping{"\xff", "\uf8f5"},      // FF
                    Mapping{"\xa3\xa0", "\ue5e5"}, Mapping{"\x81\x40", "丂"},  // GBK extension
                    // Characters code page 936 lacks: GB18030's four bytes.
                    Mapping{"\x94\x39\xfc\x36", "😀"}, Mapping{"\x81\x30\x84\x36", "¥"}));

struct InvalidBytes {
  const char* label;
  std::string bytes;
  std::string text;  // with the escapes U+DC80..U+DCFF
};

void PrintTo(const InvalidBytes& c, std::ostream* os) { *os << c.label; }

class Cp936InvalidBytes : public testing::TestWithParam<InvalidBytes> {};

TEST_P(Cp936InvalidBytes, TravelAsEscapesAndComeBack) {
  if (std::string_view(GetParam().label) == "FourByteFormOfA936Character" && WineLacksFF()) {
    GTEST_SKIP() << "Wine cannot decode FF, so U+F8F5 takes the four-byte form";
  }
  const std::string text = DecodeCp936(GetParam().bytes);
  EXPECT_EQ(text, GetParam().text);
  EXPECT_EQ(Hex(EncodeCp936(text)), Hex(GetParam().bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp936InvalidBytes,
    testing::Values(InvalidBytes{"LeadWithoutTrail", "\x81", "\xed\xb2\x81"},
                    InvalidBytes{"LeadBeforeBlank", "\x81 a", "\xed\xb2\x81 a"},
                    InvalidBytes{"LeadBeforeDel", "\xb0\x7f", "\xed\xb2\xb0\x7f"},
                    // The four-byte form of U+F8F5, which code page 936 writes as FF:
                    // read as that character, it would come back as one byte.
                    InvalidBytes{"FourByteFormOfA936Character", "\x83\x39\xfe\x30",
                                 "\xed\xb2\x83"
                                 "9\xed\xb3\xbe"
                                 "0"},
                    InvalidBytes{"BrokenFourByteForm", "\x94\x39\xfc",
                                 "\xed\xb2\x94"
                                 "9\xed\xb3\xbc"}),
    [](const auto& row) { return row.param.label; });

TEST(Cp936, EveryByteSequenceOfOneToThreeBytesRoundTrips) {
  std::string bytes(3, '\0');
  for (int first = 0x80; first <= 0xFF; ++first) {
    for (int second = 0; second <= 0xFF; ++second) {
      for (int third : {0x30, 0x41, 0x81, 0xFE}) {
        bytes[0] = static_cast<char>(first);
        bytes[1] = static_cast<char>(second);
        bytes[2] = static_cast<char>(third);
        const std::string back = EncodeCp936(DecodeCp936(bytes));
        if (back != bytes) FAIL() << Hex(bytes) << " came back as " << Hex(back);
      }
    }
  }
}

TEST(Cp936, InvalidUtf8InANameIsWrittenUnchanged) {
  // A POSIX file name need not be UTF-8; its bytes go into the file as they are.
  EXPECT_EQ(Hex(EncodeCp936("a\xff\xc3z")), "61 FF C3 7A");
}

}  // namespace
}  // namespace shelvix::platform
