// Trees and files that no one makes on purpose: a folder chain deeper than
// any path may be long, link cycles, huge folders and files, names that are
// not UTF-8 or hold the field separator.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/scan.h"
#include "library/line_file.h"
#include "library/record.h"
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
// UTF-8 keeps its bytes, and one holding "|" makes more fields than the
// record has, so that reading it back field by field gives a wrong address.
TEST(HostileInput, NamesThatAreNotUtf8OrHoldTheSeparatorKeepTheirBytes) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16 text, each with its UTF-8 form, and cannot hold \"|\"";
#endif
  TempDir dir;
  const std::string raw = "\xff\xfe-\xe4\xb8";  // no UTF-8, and no code page 936 either
  dir.Pages("books/" + raw, 1);
  dir.Pages("books/a|b", 1);
  const StringList records = Scan(dir / "books");
  ASSERT_EQ(records.size(), 2u);
  SaveLines(records, dir / "bkList.dat");
  const std::string bytes = ReadBytes(dir / "bkList.dat");
  EXPECT_NE(bytes.find(raw + "|" + dir / "books/" + raw + "|1||0||\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("a|b|" + dir / "books/a|b" + "|1||0||\r\n"), std::string::npos);
  SaveLines(LoadLines(dir / "bkList.dat"), dir / "again.dat");
  EXPECT_EQ(ReadBytes(dir / "again.dat"), bytes);
  const auto withBar = std::find_if(records.begin(), records.end(),
                                    [](const std::string& r) { return r.starts_with("a|b"); });
  EXPECT_EQ(GetField(*withBar, "|", 2), "b");  // not the folder's address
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
