// Files the reader names, found as the reader under Wine finds them: an
// existing file whatever the case of its name is the one written, and no
// second spelling ever appears beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "catalog/start_command.h"
#include "reader/reader_paths.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;
using test::Utf8Path;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string FileNameOf(const std::string& relative) {
  return relative.substr(relative.find_last_of('/') + 1);
}

const std::string kOldBookInfo =
    Gbk("[General Information]\r\n书名=Old\r\n作者=Real\r\n页数=9\r\nSS号=10012345\r\n");
const std::string kOldLibraryList = Gbk("他馆|\\他馆\\||||\r\n");

// What a file held before the run, by its name.
std::string OldBytes(const std::string& relative) {
  const std::string name = Lower(FileNameOf(relative));
  if (name == "bookinfo.dat") return kOldBookInfo;
  if (name == "liblist.dat") return kOldLibraryList;
  return "old";
}

struct Case {
  const char* what;
  StringList present;  // files there before the run, relative to the test folder
  std::string target;  // the file the reader opens, which must hold the new bytes
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The reader in R (its local library as the case spells it), the one book
// B/Bk, and one Start command that updates bookinfo.dat, writes the catalog
// into B and registers it.
class ReaderNamedFiles : public testing::TestWithParam<Case> {
 protected:
  static bool IsLibraryList(const std::string& relative) {
    return Lower(FileNameOf(relative)) == "liblist.dat";
  }

  // The new bytes of a file, by its name.
  std::string NewBytes(const std::string& relative) const {
    const std::string name = Lower(FileNameOf(relative));
    if (name == "bookinfo.dat") {
      return GetParam().present.empty()
                 ? Gbk("[General Information]\r\n书名=Bk\r\n作者=Foldwren\r\n页数=1\r\nSS号=0\r\n")
                 : Gbk("[General "
                       "Information]\r\n书名=Bk\r\n作者=Real\r\n页数=1\r\nSS号=10012345\r\n");
    }
    if (name == "bklist.dat") {
      return Gbk("Bk|" + ReaderPathMapper(dir / "R")(dir / "B/Bk") + "|1||0||\r\n");
    }
    if (name == "liblist.dat") return kOldLibraryList + Gbk("书目整理|\\书目整理\\||||\r\n");
    if (name == "bktree.dat") return Gbk("书目整理||bklist.dat||||\r\n");
    return Gbk(
        "[Fields]\r\n"
        "tree=category|treefilename|listfilename|localtreetime|remotetreetime|locallisttime|"
        "remotelisttime\r\n"
        "list=bookname|url|pages|author|ssnumber|publicdate\r\n");
  }

  // Every path below the test folder, relative, with "/".
  StringList Tree() const {
    StringList paths;
    const fs::path root = FsPath(dir.path());
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      std::string relative = Utf8Path(entry.path().lexically_relative(root));
      std::replace(relative.begin(), relative.end(), '\\', '/');
      paths.push_back(std::move(relative));
    }
    return paths;
  }

  TempDir dir;
};

TEST_P(ReaderNamedFiles, TheExistingSpellingIsWrittenAndNoOtherAppears) {
  const Case& c = GetParam();
  std::map<std::string, std::set<std::string>> spellings;
  for (const std::string& path : c.present) spellings[Lower(path)].insert(path);
#ifdef _WIN32
  for (const auto& [lower, written] : spellings) {
    if (written.size() > 1) GTEST_SKIP() << "Windows cannot hold two spellings of one name";
  }
#endif
  for (const std::string& path : c.present) dir.Write(path, OldBytes(path));
  if (std::none_of(c.present.begin(), c.present.end(), IsLibraryList)) {
    dir.Write("R/local/liblist.dat", kOldLibraryList);
  }
  dir.Pages("B/Bk", 1);
  StartRequest request;
  request.bookDirectories = {{dir / "B", {}}};
  request.catalogInBookDirectory = true;
  request.readerDirectory = dir / "R";
  const StartOutcome outcome = RunStartCommand(request);
  ASSERT_EQ(outcome.Messages(), StringList{std::string(kCompletionMessage)});

  EXPECT_EQ(ReadBytes(dir / c.target), NewBytes(c.target));
  // The other spellings of the target stay as they were.
  for (const std::string& path : spellings[Lower(c.target)]) {
    if (path != c.target) {
      EXPECT_EQ(ReadBytes(dir / path), OldBytes(path)) << path;
    }
  }
  // Names that differ only in case exist only where the case made them.
  std::map<std::string, StringList> byName;
  for (const std::string& path : Tree()) byName[Lower(path)].push_back(path);
  for (const auto& [lower, paths] : byName) {
    if (paths.size() < 2) continue;
    for (const std::string& path : paths) {
      const bool wasThere =
          spellings[lower].count(path) > 0 ||
          std::any_of(c.present.begin(), c.present.end(),
                      [&](const std::string& p) { return p.starts_with(path + "/"); });
      EXPECT_TRUE(wasThere) << path << " is a second spelling";
    }
  }
}

// Of several spellings, none of them exact, the first in NTFS order:
// upper-cased names, then bytes, so "BOOKINFO.DAT" before "BookInfo.dat".
const Case kCases[] = {
    {"nothing there: the spelling given", {}, "B/Bk/bookinfo.dat"},
    {"bookinfo.dat in another case", {"B/Bk/BookInfo.dat"}, "B/Bk/BookInfo.dat"},
    {"bookinfo.dat exact beside another case",
     {"B/Bk/bookinfo.dat", "B/Bk/BookInfo.dat"},
     "B/Bk/bookinfo.dat"},
    {"bookinfo.dat in two other cases",
     {"B/Bk/BookInfo.dat", "B/Bk/BOOKINFO.DAT"},
     "B/Bk/BOOKINFO.DAT"},
    {"nothing there: the catalog as given", {}, "B/bkList.dat"},
    {"bkList.dat in another case", {"B/bklist.dat"}, "B/bklist.dat"},
    {"bkList.dat exact beside another case", {"B/bkList.dat", "B/bklist.dat"}, "B/bkList.dat"},
    {"bkList.dat in two other cases", {"B/bklist.dat", "B/BKLIST.DAT"}, "B/BKLIST.DAT"},
    {"local in another case", {"R/Local/liblist.dat"}, "R/Local/liblist.dat"},
    {"local exact beside another case",
     {"R/local/liblist.dat", "R/Local/liblist.dat"},
     "R/local/liblist.dat"},
    {"local in two other cases",
     {"R/Local/liblist.dat", "R/LOCAL/liblist.dat"},
     "R/LOCAL/liblist.dat"},
    {"书目整理 below local in another case",
     {"R/Local/liblist.dat", "R/Local/书目整理/bktree.dat"},
     "R/Local/书目整理/bktree.dat"},
    {"liblist.dat in another case", {"R/local/LibList.dat"}, "R/local/LibList.dat"},
    {"liblist.dat exact beside another case",
     {"R/local/liblist.dat", "R/local/LibList.dat"},
     "R/local/liblist.dat"},
    {"liblist.dat in two other cases",
     {"R/local/LibList.dat", "R/local/LIBLIST.DAT"},
     "R/local/LIBLIST.DAT"},
    {"bktree.dat in another case", {"R/local/书目整理/BkTree.dat"}, "R/local/书目整理/BkTree.dat"},
    {"bktree.dat exact beside another case",
     {"R/local/书目整理/bktree.dat", "R/local/书目整理/BkTree.dat"},
     "R/local/书目整理/bktree.dat"},
    {"bktree.dat in two other cases",
     {"R/local/书目整理/BkTree.dat", "R/local/书目整理/BKTREE.DAT"},
     "R/local/书目整理/BKTREE.DAT"},
    {"name.lib in another case", {"R/local/书目整理/Name.Lib"}, "R/local/书目整理/Name.Lib"},
    {"name.lib exact beside another case",
     {"R/local/书目整理/name.lib", "R/local/书目整理/Name.Lib"},
     "R/local/书目整理/name.lib"},
    {"name.lib in two other cases",
     {"R/local/书目整理/Name.Lib", "R/local/书目整理/NAME.LIB"},
     "R/local/书目整理/NAME.LIB"},
    {"nothing there: the category's catalog as given", {}, "R/local/书目整理/bkList.dat"},
    {"the category's catalog in another case",
     {"R/local/书目整理/BkList.dat"},
     "R/local/书目整理/BkList.dat"},
    // The category line names it "bklist.dat": that is the file the reader reads.
    {"the category's catalog as the reader names it beside bkList.dat",
     {"R/local/书目整理/bkList.dat", "R/local/书目整理/bklist.dat"},
     "R/local/书目整理/bklist.dat"},
    {"the category's catalog in two other cases",
     {"R/local/书目整理/bkList.dat", "R/local/书目整理/BKLIST.DAT"},
     "R/local/书目整理/BKLIST.DAT"},
};

INSTANTIATE_TEST_SUITE_P(Spellings, ReaderNamedFiles, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                           return "case" + std::to_string(param.index);
                         });

}  // namespace
}  // namespace shelvix
