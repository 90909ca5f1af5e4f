// Trees and files that no one makes on purpose: a folder chain deeper than
// any path may be long, link cycles, huge folders and files, names that are
// not UTF-8 or hold the field separator.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "catalog/scan.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/record.h"
#include "reader/registration.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::ReadBytes;
using test::TempDir;

StringList Scan(const std::string& directory) {
  StringList records;
  ScanOptions options;
  options.urlOf = [](const std::string& path) { return path; };
  ScanBookFolders(directory, options, records);
  return records;
}

TEST(HostileInput, AFolderChainDeeperThanAnyPathEndsWhereThePathGetsTooLong) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps the current folder shorter than MAX_PATH, so the chain "
                  "cannot be made level by level from the one above";
#endif
  TempDir dir;
  dir.Pages("books/shallow", 1);
  // 5,000 levels, each made from the one above, as no path can name the
  // bottom.
  const fs::path start = fs::current_path();
  fs::current_path(dir / "books");
  for (int level = 0; level < 5000; ++level) {
    fs::create_directory("d");
    fs::current_path("d");
  }
  std::ofstream("0001.pdg").put(0);
  fs::current_path(start);
  const StringList records = Scan(dir / "books");
  EXPECT_EQ(records, StringList{"shallow|" + dir / "books/shallow" + "|1||0||"});
  test::RunShell("rm -rf '" + dir / "books" + "'");  // remove_all gives up on such a depth
}

// A link to a folder: on Windows a junction, which mklink makes without the
// privilege that a symbolic link needs. False when none could be made.
bool MakeFolderLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
  test::RunShell("mklink /J \"" + link + "\" \"" + target + "\" >NUL");
#else
  fs::create_directory_symlink(FsPath(target), FsPath(link));
#endif
  return fs::exists(FsPath(link));
}

TEST(HostileInput, ALinkCycleListsEachBookOnce) {
  TempDir dir;
  dir.Pages("books/a/book", 2);
  if (!MakeFolderLink(dir / "books", dir / "books/a/back") ||
      !MakeFolderLink(dir / "books/a", dir / "books/a/self")) {
    GTEST_SKIP() << "this system makes no links to folders (Wine's mklink /J makes nothing)";
  }
  const StringList records = Scan(dir / "books");
  EXPECT_EQ(records, StringList{"book|" + dir / "books/a/book" + "|2||0||"});
}

TEST(HostileInput, AFolderOf200000EntriesIsReadWhole) {
  if (test::RunningUnderWine()) {
    GTEST_SKIP() << "Wine looks through the whole folder for each new name, so 200,000 take hours";
  }
  TempDir dir;
  dir.Pages("books/many", 200000, ".txt");
  dir.Pages("books/many/zzz", 1);
  const StringList records = Scan(dir / "books");
  EXPECT_EQ(records, StringList{"zzz|" + dir / "books/many/zzz" + "|1||0||"});
}

// The catalog is written as the reader's files are: a name that is not
// UTF-8 keeps its bytes.
TEST(HostileInput, NamesThatAreNotUtf8KeepTheirBytes) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16 text, each with its UTF-8 form";
#endif
  TempDir dir;
  const std::string raw = "\xff\xfe-\xe4\xb8";  // no UTF-8, and no code page 936 either
  dir.Pages("books/" + raw, 1);
  const StringList records = Scan(dir / "books");
  ASSERT_EQ(records.size(), 1u);
  SaveLines(records, dir / "bkList.dat");
  const std::string bytes = ReadBytes(dir / "bkList.dat");
  EXPECT_EQ(bytes, raw + "|" + dir / "books/" + raw + "|1||0||\r\n");
  SaveLines(LoadLines(dir / "bkList.dat"), dir / "again.dat");
  EXPECT_EQ(ReadBytes(dir / "again.dat"), bytes);
}

// "|" would split a field and CR or LF the line, so that the reader misreads
// that record and the ones after it: such a book is left out, and so is
// every book below a folder whose name holds one, as its url would.
TEST(HostileInput, NamesARecordCannotHoldLeaveTheirBooksOutAndUntouched) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows forbids \"|\", CR and LF in names";
#endif
  TempDir dir;
  const std::string oldInfo = "[General Information]\r\n书名=Old\r\n";
  const StringList leftOutNames = {"a|b", "c\rd", "e\nf", "g|h/Inner"};
  for (const std::string& name : leftOutNames) {
    dir.Pages("books/" + name, 2);
    dir.Write("books/" + name + "/bookinfo.dat", oldInfo);
  }
  dir.Pages("books/A", 1);
  dir.Pages("books/Z", 3);
  ScanOptions options;
  options.updateBookInfo = true;
  options.urlOf = [](const std::string& path) { return path; };
  StringList records;
  const ScanTotals totals = ScanBookFolders(dir / "books", options, records);

  EXPECT_EQ(records,
            (StringList{"A|" + dir / "books/A" + "|1||0||", "Z|" + dir / "books/Z" + "|3||0||"}));
  EXPECT_EQ(totals.books, 2u);
  EXPECT_EQ(totals.pages, 4);
  const StringList expectedLeftOut = {dir / "books/a|b", dir / "books/c\rd", dir / "books/e\nf",
                                      dir / "books/g|h/Inner"};
  EXPECT_EQ(totals.leftOut, expectedLeftOut);  // in catalog order
  for (const std::string& name : leftOutNames) {
    EXPECT_EQ(ReadBytes(dir / "books" + "/" + name + "/bookinfo.dat"), oldInfo) << name;
  }
  EXPECT_EQ(LoadLines(dir / "books/A/bookinfo.dat")[1], "书名=A");
  // The catalog reads back as the two records it holds.
  SaveLines(records, dir / "bkList.dat");
  EXPECT_EQ(LoadLines(dir / "bkList.dat"), records);
}

// Wine lists a host folder whose name holds "|" but will not open it: the
// book is left out and named as on Linux, not dropped without a word.
TEST(HostileInput, UnderWineAFolderNameWithABarIsLeftOutAndNamed) {
#ifndef _WIN32
  GTEST_SKIP() << "Linux opens such a folder (see the test before)";
#else
  if (!test::RunningUnderWine()) GTEST_SKIP() << "Windows makes no name holding \"|\"";
  TempDir dir;
  dir.Pages("books/A", 1);
  dir.Pages("books/Z", 1);
  ASSERT_TRUE(test::RunHostShell("mkdir -p '" + test::HostPath(dir / "books") +
                                 "/a|b/Inner' && touch '" + test::HostPath(dir / "books") +
                                 "/a|b/0001.pdg' '" + test::HostPath(dir / "books") +
                                 "/a|b/Inner/0001.pdg'"))
      << "the host's shell did not run";
  StringList names;
  for (const auto& entry : fs::directory_iterator(FsPath(dir / "books"))) {
    names.push_back(test::Utf8Path(entry.path().filename()));
  }
  ASSERT_NE(std::find(names.begin(), names.end(), "a|b"), names.end()) << "the host made none";
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    ScanOptions options;
    options.jobs = jobs;
    options.urlOf = [](const std::string& path) { return path; };
    StringList records;
    const ScanTotals totals = ScanBookFolders(dir / "books", options, records);
    std::sort(records.begin(), records.end());  // Wine lists in the host's order
    EXPECT_EQ(records,
              (StringList{"A|" + dir / "books/A" + "|1||0||", "Z|" + dir / "books/Z" + "|1||0||"}));
    EXPECT_EQ(totals.leftOut, StringList{dir / "books/a|b"});
    EXPECT_EQ(totals.unreadable, StringList{});
  }
  EXPECT_TRUE(test::RunHostShell("rm -rf '" + test::HostPath(dir / "books") + "/a|b'"));
#endif
}

TEST(HostileInput, A100MegabyteLibraryListIsRegisteredInto) {
  TempDir dir;
  const std::string line = "某图书馆|\\某图书馆\\||||";
  StringList lines(100 * 1024 * 1024 / (test::Gbk(line).size() + 2), line);
  dir.MakeDirs("reader/local");
  SaveLines(lines, dir / "reader/local/liblist.dat");
  dir.Write("bkList.dat", "");
  EXPECT_EQ(AddToReader(dir / "reader", dir / "bkList.dat").notice, std::nullopt);
  lines.emplace_back("书目整理|\\书目整理\\||||");
  EXPECT_EQ(LoadLines(dir / "reader/local/liblist.dat"), lines);
}

}  // namespace
}  // namespace shelvix
