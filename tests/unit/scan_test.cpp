// The walk that finds book folders, on trees built in a temporary folder.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>

#include "catalog/scan.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::Native;
using test::TempDir;

// Expected records written with "/", as the platform writes its paths.
StringList Records(std::initializer_list<const char*> records) {
  StringList native;
  for (const char* record : records) native.push_back(Native(record));
  return native;
}

// Records with the temporary folder written as "R", so expectations read
// like the tree they describe.
StringList Scan(const TempDir& dir, const std::string& root = "books") {
  StringList records;
  ScanOptions options;
  options.urlOf = [&](const std::string& path) { return "R" + path.substr(dir.path().size()); };
  ScanBookFolders(dir / root, options, records);
  return records;
}

TEST(IsPageFileName, MatchesZeroStarDotPdgInAnyCase) {
  for (const char* name : {"0.pdg", "000001.PDG", "0abc.Pdg", "0x.pDg"})
    EXPECT_TRUE(IsPageFileName(name)) << name;
  for (const char* name : {"1.pdg", "x0.pdg", "0pdg", ".pdg", "0.pdgx", "000001.pdf", "0.pd"}) {
    EXPECT_FALSE(IsPageFileName(name)) << name;
  }
}

TEST(ScanBookFolders, TheWorkedExample) {
  TempDir dir;
  dir.Pages("books/A", 2);
  dir.Pages("books/Sub/B", 1);
  dir.Pages("books/Sub/C/E", 1);
  EXPECT_EQ(Scan(dir),
            Records({"A|R/books/A|2||0||", "B|R/books/Sub/B|1||0||", "E|R/books/Sub/C/E|1||0||"}));
}

TEST(ScanBookFolders, WalksInNtfsOrderIgnoringCase) {
#ifdef _WIN32
  GTEST_SKIP()
      << "Windows walks in the file system's own order, and \"b\" and \"B\" are one folder there";
#endif
  TempDir dir;
  for (const char* name : {"b", "C", "a", "B", "_x", "10", "9", "中"}) {
    dir.Pages(std::string("books/") + name, 1);
  }
  StringList names;
  for (const std::string& record : Scan(dir)) names.push_back(record.substr(0, record.find('|')));
  EXPECT_EQ(names, (StringList{"10", "9", "a", "B", "b", "C", "_x", "中"}));
}

TEST(ScanBookFolders, CountsOnlyZeroPageFilesOfAnyCase) {
  TempDir dir;
  dir.Pages("books/Book", 250);
  dir.Write("books/Book/cov001.pdg", "");
  dir.Write("books/Book/1.pdg", "");
  dir.Write("books/Book/x0.pdg", "");
  dir.Write("books/Book/0LOWER.pdg", "");
  dir.Write("books/Book/0UPPER.PDG", "");
  dir.Write("books/Book/bookinfo.dat", "");
  // A folder named like a page file counts, as the Windows match counts it.
  dir.MakeDirs("books/Book/0folder.pdg");
  EXPECT_EQ(Scan(dir), Records({"Book|R/books/Book|253||0||"}));
}

TEST(ScanBookFolders, ABookEndsTheDescentAndTheRootIsNoBook) {
  TempDir dir;
  dir.Pages("books", 3);  // pages in the book directory itself
  dir.Pages("books/Outer", 2);
  dir.Pages("books/Outer/Inner", 5);
  EXPECT_EQ(Scan(dir), Records({"Outer|R/books/Outer|2||0||"}));
}

TEST(ScanBookFolders, NonBookSubtreesStandAtTheirFoldersPlace) {
  TempDir dir;
  dir.Pages("books/a", 1);
  dir.Pages("books/b/x", 1);
  dir.Pages("books/b/y/z", 1);
  dir.Pages("books/c", 1);
  dir.MakeDirs("books/d/empty");
  dir.Write("books/stray.txt", "");
  EXPECT_EQ(Scan(dir), Records({"a|R/books/a|1||0||", "x|R/books/b/x|1||0||",
                                "z|R/books/b/y/z|1||0||", "c|R/books/c|1||0||"}));
}

TEST(ScanBookFolders, EmptyAndMissingDirectoriesGiveNoRecords) {
  TempDir dir;
  dir.MakeDirs("books");
  EXPECT_TRUE(Scan(dir).empty());
  EXPECT_TRUE(Scan(dir, "missing").empty());
}

TEST(ScanBookFolders, FollowsFolderLinksButEndsLinkCycles) {
#ifdef _WIN32
  GTEST_SKIP() << "folder links need a privilege on Windows";
#endif
  TempDir dir;
  dir.Pages("books/Real/Book", 1);
  std::filesystem::create_directory_symlink(dir / "books/Real", dir / "books/Link");
  // A link back to an ancestor: entering it again would never end.
  std::filesystem::create_directory_symlink(dir / "books", dir / "books/Real/Loop");
  EXPECT_EQ(Scan(dir),
            (StringList{"Book|R/books/Link/Book|1||0||", "Book|R/books/Real/Book|1||0||"}));
}

TEST(ScanBookFolders, UnreadableFoldersCountAsEmpty) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder's mode bits do not lock it on Windows";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root reads folders whatever their mode";
  TempDir dir;
  dir.Pages("books/Locked/Book", 1);
  dir.Pages("books/Open", 1);
  ::chmod((dir / "books/Locked").c_str(), 0);
  EXPECT_EQ(Scan(dir), StringList{"Open|R/books/Open|1||0||"});
#endif
}

#ifdef _WIN32
// A path of the form \\?\ may grow past MAX_PATH, so the chain can be made
// deeper than an ordinary path reaches; it ends where the system stops it.
void MakeChain(const std::string& base, int levels) {
  std::filesystem::path path = test::FsPath("\\\\?\\" + base);
  std::error_code error;
  for (int i = 0; i < levels; ++i) {
    path /= "d";
    if (!std::filesystem::create_directory(path, error)) return;
  }
  path /= "Book";
  std::filesystem::create_directory(path, error);
  std::ofstream(path / "0001.pdg");
}

// Windows paths end at MAX_PATH (260 characters), two for each level.
constexpr int kWalkableDepth = 90;
constexpr int kUnwalkableDepth = 300;
#else
// Makes `levels` nested folders "d" below `base` with openat, which no path
// length limits, and puts a book at the bottom.
void MakeChain(const std::string& base, int levels) {
  int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < levels + 1 && fd >= 0; ++i) {
    const char* name = i < levels ? "d" : "Book";
    ::mkdirat(fd, name, 0755);
    const int next = ::openat(fd, name, O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0);
  const int page = ::openat(fd, "0001.pdg", O_CREAT | O_WRONLY, 0644);
  ::close(page);
  ::close(fd);
}

constexpr int kWalkableDepth = 1500;
// 10,000 characters, more than a path may hold.
constexpr int kUnwalkableDepth = 5000;
#endif

TEST(ScanBookFolders, ADeepTreeIsWalkedToItsBottom) {
  TempDir dir;
  MakeChain(dir.MakeDirs("books"), kWalkableDepth);
  const StringList records = Scan(dir);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].starts_with(Native("Book|R/books/d/d/"))) << records[0];
}

TEST(ScanBookFolders, ATreeDeeperThanAnyPathEndsWithoutACrash) {
  TempDir dir;
  // The walk ends where the folders can no longer be opened.
  MakeChain(dir.MakeDirs("books"), kUnwalkableDepth);
  dir.Pages("books/Near", 1);
  StringList records = Scan(dir);
  // Wine lets a path grow past MAX_PATH, so there the walk reaches the book
  // at the bottom, in the host file system's order.
  if (test::RunningUnderWine())
    std::erase_if(records, [](const std::string& r) { return r.starts_with("Book|"); });
  EXPECT_EQ(records, Records({"Near|R/books/Near|1||0||"}));
}

}  // namespace
}  // namespace shelvix
