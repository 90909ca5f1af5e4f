// The walk that finds book folders, on trees built in a temporary folder.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "catalog/scan.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::ErrorMessageOf;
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

// A book directory gone by the time it is read is an error: an empty
// catalog would replace the one that was.
TEST(ScanBookFolders, AnEmptyDirectoryGivesNoRecordsAndAMissingOneIsAnError) {
  TempDir dir;
  dir.MakeDirs("books");
  EXPECT_TRUE(Scan(dir).empty());
  // Windows reports it as a missing file or a missing path, by version.
  EXPECT_TRUE(ErrorMessageOf([&] {
                Scan(dir, "missing");
              }).starts_with("Cannot read folder \"" + dir / "missing" + "\". "));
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

// A folder the user may not read is left out and named, and the walk goes
// on; a disk or share that fails or went away ends it with an error naming
// the folder, since its books are not known to be gone.
struct ListingFault {
  const char* name;
  int code;
  bool refused;
};

#ifdef _WIN32
// Win32 error codes: <windows.h> stays inside the platform layer.
const ListingFault kListingFaults[] = {
    {"ERROR_ACCESS_DENIED", test::kAccessDenied, true},
    {"ERROR_INVALID_NAME", 123, true},  // Wine, for a host name holding "|"
    {"ERROR_IO_DEVICE", 1117, false},
    {"ERROR_NOT_READY", 21, false},        // a removed disk
    {"ERROR_NETNAME_DELETED", 64, false},  // a share gone away
    {"ERROR_UNEXP_NET_ERR", 59, false},
    {"ERROR_PATH_NOT_FOUND", test::kFolderNotFound, false},
};
#else
const ListingFault kListingFaults[] = {
    {"EACCES", EACCES, true},      {"EPERM", EPERM, true},    {"EIO", EIO, false},
    {"ENOTCONN", ENOTCONN, false}, {"ENODEV", ENODEV, false}, {"ESTALE", ESTALE, false},
    {"ENOENT", ENOENT, false},  // gone since its parent was listed
};
#endif

TEST(ScanBookFolders, AFolderRefusedIsLeftOutAndNamedAndAnyOtherFailureIsAnError) {
  TempDir dir;
  dir.Pages("books/A", 1);
  dir.Pages("books/Mid/Book", 1);
  dir.Pages("books/Z", 1);
  for (const ListingFault& fault : kListingFaults) {
    for (const unsigned jobs : {1u, 8u}) {
      SCOPED_TRACE(std::string(fault.name) + ", jobs " + std::to_string(jobs));
      ScanOptions options;
      options.jobs = jobs;
      options.urlOf = [](const std::string& path) { return path; };
      StringList records;
      platform::ArmFault({.kind = platform::FileOperation::kListFolder,
                          .error = fault.code,
                          .path = dir / "books/Mid"});
      std::optional<ScanTotals> totals;
      std::optional<std::string> error;
      try {
        totals = ScanBookFolders(dir / "books", options, records);
      } catch (const Error& e) {
        error = e.what();
      }
      platform::DisarmFault();
      if (fault.refused) {
        ASSERT_TRUE(totals) << *error;
        EXPECT_EQ(records, (StringList{"A|" + dir / "books/A" + "|1||0||",
                                       "Z|" + dir / "books/Z" + "|1||0||"}));
        EXPECT_EQ(totals->unreadable, StringList{dir / "books/Mid"});
        EXPECT_EQ(totals->leftOut, StringList{});
      } else {
        EXPECT_EQ(error, platform::CannotReadFolderError(dir / "books/Mid", fault.code).what());
      }
    }
  }
}

// As one book at a time: the books before the folder are updated, those
// after it keep their old files, also where the saves wait for one flush.
TEST(ScanBookFolders, AFolderThatCannotBeReadEndsTheWalkWithTheBooksBeforeItUpdated) {
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    TempDir dir;
    dir.Pages("books/A", 2);
    dir.Pages("books/Mid/Book", 1);
    dir.Pages("books/Z", 1);
    const std::string oldZ = test::Gbk("[General Information]\r\n书名=Old\r\n");
    dir.Write("books/Z/bookinfo.dat", oldZ);
    ScanOptions options;
    options.updateBookInfo = true;
    options.jobs = jobs;
    StringList records;
    platform::ArmFault({.kind = platform::FileOperation::kListFolder,
                        .error = test::kDeviceError,
                        .path = dir / "books/Mid"});
    EXPECT_EQ(ErrorMessageOf([&] { ScanBookFolders(dir / "books", options, records); }),
              platform::CannotReadFolderError(dir / "books/Mid", test::kDeviceError).what());
    platform::DisarmFault();
    EXPECT_EQ(
        test::ReadBytes(dir / "books/A/bookinfo.dat"),
        test::Gbk("[General Information]\r\n书名=A\r\n作者=Foldwren\r\n页数=2\r\nSS号=0\r\n"));
    EXPECT_EQ(test::ReadBytes(dir / "books/Z/bookinfo.dat"), oldZ);
  }
}

// Without a single folder read, the catalog would only be emptied.
TEST(ScanBookFolders, ABookDirectoryThatCannotBeListedIsAnErrorWhateverTheReason) {
  TempDir dir;
  dir.Pages("books/A", 1);
  for (const ListingFault& fault : kListingFaults) {
    SCOPED_TRACE(fault.name);
    platform::ArmFault(
        {.kind = platform::FileOperation::kListFolder, .error = fault.code, .path = dir / "books"});
    EXPECT_EQ(ErrorMessageOf([&] { Scan(dir); }),
              platform::CannotReadFolderError(dir / "books", fault.code).what());
    platform::DisarmFault();
  }
}

TEST(ScanBookFolders, AFolderOfMode000IsLeftOutAndNamed) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder's mode bits do not lock it on Windows";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root reads folders whatever their mode";
  TempDir dir;
  dir.Pages("books/Locked/Book", 1);
  dir.Pages("books/Open", 1);
  ::chmod((dir / "books/Locked").c_str(), 0);
  ScanOptions options;
  options.urlOf = [](const std::string& path) { return path; };
  StringList records;
  const ScanTotals totals = ScanBookFolders(dir / "books", options, records);
  EXPECT_EQ(records, StringList{"Open|" + dir / "books/Open" + "|1||0||"});
  EXPECT_EQ(totals.unreadable, StringList{dir / "books/Locked"});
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
