// bookinfo.dat: created for a new book, its title and page count updated in
// an existing one.

#include "catalog/book_info.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#ifdef _WIN32
#include <fstream>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "catalog/book_info_writer.h"
#include "platform/error.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::ErrorMessageOf;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

// One book's file brought up to date at once, as the scan does it with one
// job.
void UpdateBook(const std::string& directory, const std::string& name, long long pageCount) {
  // The whole life of a writer is in this helper, and it calls Finish before it returns, so the
  // tests can compare bytes right after it. An error from any of the three calls leaves the helper
  // as an exception, which is what the tests of failing files catch.
  BookInfoWriter writer(1);
  writer.Update(directory, name, pageCount);
  writer.Finish();
}

// Both lists are complete files, not single lines, so a row also fails when a line it does not
// mention is moved, lost or changed.
struct SetValueCase {
  const char* label;
  StringList before;
  StringList after;  // after setting 书名=New
};

// GoogleTest finds this overload through the namespace of its argument and prints the label in
// place of the raw bytes of the struct.
void PrintTo(const SetValueCase& c, std::ostream* os) { *os << c.label; }

class SetValueTest : public testing::TestWithParam<SetValueCase> {};

TEST_P(SetValueTest, SetsTheTitle) {
  // A copy, because SetValue edits the list in place and the parameter is const.
  StringList lines = GetParam().before;
  SetValue(lines, "书名", "New");
  EXPECT_EQ(lines, GetParam().after);
}

// The labels become part of the test names, so each must be unique here and hold nothing but
// letters, digits and underscores. The rows fix the rule for a match: the text before the first
// "=" is the name, blanks included, and without a match the new line goes to the very end,
// whatever section that is.
INSTANTIATE_TEST_SUITE_P(
    Lines, SetValueTest,
    testing::Values(SetValueCase{"ReplacesTheLine",
                                 {"[General Information]", "书名=Old", "作者=X"},
                                 {"[General Information]", "书名=New", "作者=X"}},
                    SetValueCase{"AppendsWhenMissing",
                                 {"[General Information]", "作者=X"},
                                 {"[General Information]", "作者=X", "书名=New"}},
                    SetValueCase{
                        "BlankBeforeEqualsIsAnotherName", {"书名 =Old"}, {"书名 =Old", "书名=New"}},
                    SetValueCase{"OnlyTheFirstMatch", {"书名=a", "书名=b"}, {"书名=New", "书名=b"}},
                    SetValueCase{"SectionsAreNotLookedAt",
                                 {"[A]", "x=1", "[B]", "书名=Old"},
                                 {"[A]", "x=1", "[B]", "书名=New"}},
                    SetValueCase{"ALineWithoutEqualsIsNoMatch", {"书名"}, {"书名", "书名=New"}}),
    [](const auto& row) { return row.param.label; });

TEST(SetValue, ComparesNamesWithoutRegardToCase) {
  StringList lines = {"Pages=1"};
  // The matching line is replaced as a whole, so the spelling of the name comes from the call and
  // not from the file: "Pages=1" turns into "PAGES=2".
  SetValue(lines, "PAGES", "2");
  EXPECT_EQ(lines, StringList{"PAGES=2"});
}

// Texts are written readably here and pass through Gbk in the test body, for the file as well as
// for the expected bytes.
struct BookInfoBytesCase {
  const char* label;
  std::optional<std::string> present;   // none: no file
  std::optional<std::string> expected;  // none: left alone
};

void PrintTo(const BookInfoBytesCase& c, std::ostream* os) { *os << c.label; }

// Title B and 7 pages are the values the test passes, so this text needs no change. Author X and
// number 12 differ from the Foldwren and 0 of a new file, so a row in which they were reset would
// fail.
const std::string kRight = "[General Information]\r\n书名=B\r\n作者=X\r\n页数=7\r\nSS号=12\r\n";

class BookInfoBytesTest : public testing::TestWithParam<BookInfoBytesCase> {};

// Book B of 7 pages: only a file whose bytes would change is written.
TEST_P(BookInfoBytesTest, OnlyAFileThatChangesIsWritten) {
  const BookInfoBytesCase& c = GetParam();
  TempDir dir;
  // The folder gets one page while the plan is asked for 7, so the 7 in the expected bytes can
  // come from the argument alone.
  dir.Pages("books/B", 1);
  if (c.present) dir.Write("books/B/bookinfo.dat", Gbk(*c.present));
  // An empty optional means that nothing is to be written, so the one comparison checks both
  // whether the file is saved and with which bytes.
  const auto expected = c.expected ? std::optional(Gbk(*c.expected)) : std::nullopt;
  EXPECT_EQ(PlanBookInfoUpdate(ReadBookInfo(dir / "books/B"), "B", 7).bytes, expected);
}

// The NUL rows build their strings with a length, as a plain literal would end at the NUL. In the
// last row the 7 counts the NUL, the four letters and the line break of two bytes; without it the
// added text would be empty and the row would repeat the first one.
INSTANTIATE_TEST_SUITE_P(
    Files, BookInfoBytesTest,
    testing::Values(
        BookInfoBytesCase{"RightAlready", kRight, std::nullopt},
        BookInfoBytesCase{
            "NoFile", std::nullopt,
            "[General Information]\r\n书名=B\r\n作者=Foldwren\r\n页数=7\r\nSS号=0\r\n"},
        BookInfoBytesCase{"OtherPageCount",
                          "[General Information]\r\n书名=B\r\n作者=X\r\n页数=6\r\nSS号=12\r\n",
                          kRight},
        BookInfoBytesCase{"OtherTitle",
                          "[General Information]\r\n书名=b\r\n作者=X\r\n页数=7\r\nSS号=12\r\n",
                          kRight},
        BookInfoBytesCase{"LineFeedsOnly",
                          "[General Information]\n书名=B\n作者=X\n页数=7\nSS号=12\n", kRight},
        BookInfoBytesCase{"NoFinalLineBreak",
                          "[General Information]\r\n书名=B\r\n作者=X\r\n页数=7\r\nSS号=12", kRight},
        // A NUL is a byte of its line: the lines behind it stay, and a file
        // right already is left alone.
        BookInfoBytesCase{"ANulInALine",
                          "[General Information]\r\n书名=B\r\n备注=a" + std::string(1, '\0') +
                              "b\r\n作者=X\r\n页数=6\r\nSS号=12\r\n",
                          "[General Information]\r\n书名=B\r\n备注=a" + std::string(1, '\0') +
                              "b\r\n作者=X\r\n页数=7\r\nSS号=12\r\n"},
        BookInfoBytesCase{"RightAlreadyWithANul", kRight + std::string("\0junk\r\n", 7),
                          std::nullopt}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(UpdateBook, CreatesTheFiveLinesOfANewFile) {
  TempDir dir;
  dir.Pages("books/新书", 1);
  UpdateBook(dir / "books", "新书", 250);
  EXPECT_EQ(ReadBytes(dir / "books/新书/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=新书\r\n作者=Foldwren\r\n页数=250\r\nSS号=0\r\n"));
}

TEST(UpdateBook, KeepsAuthorAndSsNumberOfAnExistingFile) {
  TempDir dir;
  // The input has bare line feeds and no break at its end. Saving a changed title and count also
  // turns all breaks into "\r\n" and closes the last line.
  dir.Write("books/New/bookinfo.dat",
            Gbk("[General Information]\n书名=Old\n作者=X\n页数=10\nSS号=123"));
  UpdateBook(dir / "books", "New", 250);
  EXPECT_EQ(ReadBytes(dir / "books/New/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=New\r\n作者=X\r\n页数=250\r\nSS号=123\r\n"));
}

TEST(UpdateBook, AppendsAMissingPageCount) {
  TempDir dir;
  // Author and SS number are missing too and stay missing: the defaults belong to a new file,
  // while an existing one gets only its title and page count set.
  dir.Write("books/B/bookinfo.dat", Gbk("[General Information]\r\n书名=B\r\n"));
  UpdateBook(dir / "books", "B", 7);
  EXPECT_EQ(ReadBytes(dir / "books/B/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=B\r\n页数=7\r\n"));
}

// A file without read permission on POSIX; one that another program holds
// open for writing on Windows, where reading shares with readers only.
TEST(UpdateBook, AnExistingFileThatCannotBeOpenedIsAnError) {
  TempDir dir;
  const std::string path = dir.Write("books/B/bookinfo.dat", "x");
#ifdef _WIN32
  // The stream stays open to the end of the test, so the file is still held when UpdateBook tries
  // to read it.
  std::ofstream writer(test::FsPath(path), std::ios::binary | std::ios::app);
  ASSERT_TRUE(writer.is_open());
  const int code = test::kSharingViolation;
#else
  // The skip returns from the test at once. For root the mode set below would have no effect and
  // no error would come.
  if (::geteuid() == 0) GTEST_SKIP() << "root opens files whatever their mode";
  ::chmod(path.c_str(), 0);
  const int code = test::kAccessDenied;
#endif
  EXPECT_EQ(ErrorMessageOf([&] { UpdateBook(dir / "books", "B", 1); }),
            "Cannot open file \"" + path + "\". " + platform::SystemErrorText(code));
}

TEST(UpdateBook, AFolderInItsPlaceCannotBeCreated) {
  TempDir dir;
  // The inner folder makes bookinfo.dat itself a folder. The message expected below speaks of
  // creating, not of opening, so the update gets past its reading step and fails when it saves.
  dir.MakeDirs("books/B/bookinfo.dat/inner");
  EXPECT_EQ(ErrorMessageOf([&] { UpdateBook(dir / "books", "B", 1); }),
            "Cannot create file \"" + (dir / "books/B/bookinfo.dat") + "\". " +
                platform::SystemErrorText(test::kIsAFolder));
}

// The writer, which saves without a backup, writes a book's bookinfo.dat
// and refuses any other file an update may name, a catalog above all.
TEST(BookInfoWriter, WritesNoFileButABookInfoDat) {
  TempDir dir;
  const std::string catalog = dir.Write("books/bkList.dat", "old\r\n");
  BookInfoWriter writer(1);
  // The block covers both calls, so the refusal may come from Write or from Finish. The bytes
  // compared after it show that the catalog was not touched before the exception.
  EXPECT_THROW(
      {
        writer.Write({catalog, {"new"}, std::string("new\r\n")});
        writer.Finish();
      },
      std::invalid_argument);
  EXPECT_EQ(ReadBytes(catalog), "old\r\n");

  const std::string upper = dir.Write("books/A/BOOKINFO.DAT", "old\r\n");
  // A second writer, so that the refused update above has no part in this result. The name in
  // capitals is accepted, as file names are compared without regard to case.
  BookInfoWriter other(1);
  other.Write({upper, {"new"}, std::string("new\r\n")});
  other.Finish();
  EXPECT_EQ(ReadBytes(upper), "new\r\n");
}

}  // namespace
}  // namespace shelvix
