// Line files: how bytes become lines and lines become bytes.

#include "formats/line_file.h"

#include <gtest/gtest.h>

#include "formats/line_file_save.h"
#include "platform/error.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::ErrorMessageOf;
using test::ReadBytes;
using test::TempDir;

// Each row gives raw bytes and the lines they must split into, and both tests of the suite run on
// the same rows: one compares only the line texts, the other also puts the bytes together again.
// The later suites go through files: stored bytes are loaded as lines, saved over the same file
// and compared byte for byte, and the last tests look at the code page conversion and at the error
// messages.
struct SplitCase {
  const char* label;
  std::string bytes;
  StringList lines;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is reported by its label
// and not as a dump of the struct's memory.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, GivesTheLines) { EXPECT_EQ(SplitLines(GetParam().bytes), GetParam().lines); }

// The same lines with their line ends, which give back every byte.
TEST_P(SplitLinesTest, LinesWithEndsKeepTheLineEnds) {
  // Two results are gathered from one pass: each piece without its end must equal the expected
  // line, and the pieces as they stand, joined, must equal the input. For "a\r\nb" the pieces are
  // "a\r\n" and "b"; the first loses 2 of its 3 characters, the last loses none.
  StringList lines;
  std::string bytes;
  for (const std::string_view line : LinesWithEnds(GetParam().bytes)) {
    lines.emplace_back(line.substr(0, line.size() - LineEndSize(line)));
    bytes.append(line);
  }
  EXPECT_EQ(lines, GetParam().lines);
  EXPECT_EQ(bytes, GetParam().bytes);
}

// The labels become part of the test names, so each must be unique in its suite and hold only
// letters and digits. Bytes with a NUL inside need the explicit length, since a string made from a
// plain literal would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, SplitLinesTest,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        SplitCase{"LoneLf", "a\nb\n", {"a", "b"}}, SplitCase{"LoneCr", "a\rb\r", {"a", "b"}},
        SplitCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        SplitCase{"FinalLineWithoutBreak", "a\r\nb", {"a", "b"}},
        SplitCase{"OnlyABreak", "\r\n", {""}},
        SplitCase{"EmptyLinesInTheMiddle", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        SplitCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        // A NUL is an ordinary byte of its line.
        SplitCase{"NulInALine", std::string("ab\0cd\r\nef", 9), {std::string("ab\0cd", 5), "ef"}},
        SplitCase{"NulAfterABreak", std::string("a\r\n\0b", 5), {"a", std::string("\0b", 2)}},
        SplitCase{
            "NulAlone", std::string("\0\r\n\0", 4), {std::string(1, '\0'), std::string(1, '\0')}},
        SplitCase{"BlanksAndTabsKept", " a\t \r\n", {" a\t "}}),
    [](const auto& row) { return row.param.label; });

// An empty list and a list of one empty line must stay apart: the first gives no bytes, the second
// a single break.
TEST(JoinLines, EndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({""}), "\r\n");
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

// `savedAgain` differs from `stored` only where saving settles the line ends: a lone LF becomes CR
// LF, and an unfinished last line gets its break, as in "NulsKept", where 12 bytes become 14.
struct RoundTripCase {
  const char* label;
  std::string stored;
  std::string savedAgain;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.label; }

class LineFileRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(LineFileRoundTrip, LoadThenSave) {
  TempDir dir;
  const std::string path = dir.Write("file.dat", GetParam().stored);
  // The argument is evaluated first, so the file has been read whole before it is written over.
  SaveLines(LoadLines(path), path);
  EXPECT_EQ(ReadBytes(path), GetParam().savedAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineFileRoundTrip,
    testing::Values(RoundTripCase{"CrLfUnchanged", "a\r\nb\r\n", "a\r\nb\r\n"},
                    RoundTripCase{"FinalLineGetsItsBreak", "a\r\nb", "a\r\nb\r\n"},
                    RoundTripCase{"LfBecomesCrLf", "a\nb\n", "a\r\nb\r\n"},
                    RoundTripCase{"NulsKept", std::string("a\r\nb\0c\r\n\0\r\nd", 12),
                                  std::string("a\r\nb\0c\r\n\0\r\nd\r\n", 14)},
                    // A lead byte before a NUL pairs with nothing; code page
                    // 936 text behind it still reads as text.
                    RoundTripCase{"NulAfterALeadByte", std::string("\x81\0\xca\xe9\r\n", 6),
                                  std::string("\x81\0\xca\xe9\r\n", 6)},
                    RoundTripCase{"EmptyStaysEmpty", "", ""},
                    // 书目整理 in code page 936, an invalid lead byte, a lone trail byte,
                    // 0x80 and 0xFF: every byte comes back.
                    RoundTripCase{"AnyBytesSurvive",
                                  "\xca\xe9\xc4\xbf\xd5\xfb\xc0\xed|\x81 \xfe\x80\xff\xa1\r\n",
                                  "\xca\xe9\xc4\xbf\xd5\xfb\xc0\xed|\x81 \xfe\x80\xff\xa1\r\n"}),
    [](const auto& row) { return row.param.label; });

TEST(LineFile, LoadsCodePage936AsUtf8AndWritesItBack) {
  TempDir dir;
  const std::string path = dir.Write("liblist.dat", "\xca\xe9\xc4\xbf\xd5\xfb\xc0\xed|\\\r\n");
  const StringList lines = LoadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "书目整理|\\");
  // The euro sign takes one byte in code page 936, 0x80, while the Chinese characters take two
  // each.
  SaveLines({"中文", "€"}, path);
  EXPECT_EQ(ReadBytes(path), "\xd6\xd0\xce\xc4\r\n\x80\r\n");
}

TEST(LineFile, DecodesTheTextBehindANul) {
  // Both lengths are 7 by coincidence: the input is two 2-byte characters, the NUL and CR LF, the
  // result two 3-byte characters and the NUL.
  EXPECT_EQ(DecodeLines(std::string("\xca\xe9\0\xc4\xbf\r\n", 7)),
            StringList{std::string("书\0目", 7)});
}

TEST(LineFile, EmptyListWritesAnEmptyFile) {
  TempDir dir;
  // The file starts with content, so the test also shows that saving no lines clears what was
  // there.
  const std::string path = dir.Write("bkList.dat", "old\r\n");
  SaveLines({}, path);
  EXPECT_EQ(ReadBytes(path), "");
}

TEST(LineFile, MissingFileCannotBeOpened) {
  TempDir dir;
  // The system's part of the message comes from the error code at run time, so the comparison
  // doesn't depend on the platform's wording or language.
  EXPECT_EQ(ErrorMessageOf([&] { LoadLines(dir / "missing.dat"); }),
            "Cannot open file \"" + (dir / "missing.dat") + "\". " +
                platform::SystemErrorText(test::kFileNotFound));
}

TEST(LineFile, DirectoryCannotBeOpened) {
  TempDir dir;
  dir.MakeDirs("folder");
  EXPECT_EQ(ErrorMessageOf([&] { LoadLines(dir / "folder"); }),
            "Cannot open file \"" + (dir / "folder") + "\". " +
                platform::SystemErrorText(test::kIsAFolder));
}

TEST(LineFile, FileInAMissingFolderCannotBeCreated) {
  TempDir dir;
  // Saving doesn't make the folders of the path; it reports them as missing.
  EXPECT_EQ(ErrorMessageOf([&] { SaveLines({"a"}, dir / "no/such/file.dat"); }),
            "Cannot create file \"" + (dir / "no/such/file.dat") + "\". " +
                platform::SystemErrorText(test::kFolderNotFound));
}

}  // namespace
}  // namespace shelvix
