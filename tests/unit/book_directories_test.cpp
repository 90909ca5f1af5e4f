// Several book directories scanned into one catalog: in the order given,
// refused when they overlap, stopped by a missing one, and the same catalog
// for any number of jobs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/main_form.h"
#include "catalog/start_command.h"
#include "cli/cli.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/message_texts.h"
#include "formats/paths.h"
#include "formats/record.h"
#include "support/data_home.h"
#include "support/default_catalog.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::ReadBytes;
using test::TempDir;

class BookDirectoriesTest : public testing::Test {
 protected:
  BookDirectoriesTest() {
    dir.Pages("d/图书/甲", 2);
    dir.Pages("d/图书/乙", 1);
    dir.Pages("e/图书/丙", 3);
    dir.Pages("e/图书/sub/丁", 4);
  }

  StartRequest Request(const std::vector<std::string>& directories) {
    StartRequest request;
    for (const std::string& directory : directories) {
      request.bookDirectories.push_back({dir / directory, directory});
    }
    request.updateBookInfo = false;
    request.addToReader = false;
    request.catalogPath = dir / "bkList.dat";
    return request;
  }

  // The titles of the catalog's records, in order.
  StringList Titles() const {
    StringList titles;
    for (const std::string& record : LoadLines(dir / "bkList.dat")) {
      titles.push_back(GetField(record, kFieldSeparator, 1));
    }
    return titles;
  }

  TempDir dir;
  test::ScopedDataHome dataHome{dir / "data"};
};

TEST_F(BookDirectoriesTest, EachDirectoryInTheOrderGiven) {
  StartOutcome outcome = RunStartCommand(Request({"e/图书", "d/图书"}));
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(Titles(), (StringList{"丁", "丙", "乙", "甲"}));
  EXPECT_EQ(outcome.totals.books, 4u);
  EXPECT_EQ(outcome.totals.pages, 10);

  outcome = RunStartCommand(Request({"d/图书", "e/图书"}));
  EXPECT_EQ(Titles(), (StringList{"乙", "甲", "丁", "丙"}));
  // The url of each record is as a scan of its own directory gives it.
  StringList alone;
  for (const std::string directory : {"d/图书", "e/图书"}) {
    ASSERT_TRUE(RunStartCommand(Request({directory})).completed);
    const StringList records = LoadLines(dir / "bkList.dat");
    alone.insert(alone.end(), records.begin(), records.end());
  }
  ASSERT_TRUE(RunStartCommand(Request({"d/图书", "e/图书"})).completed);
  EXPECT_EQ(LoadLines(dir / "bkList.dat"), alone);
}

// Progress counts on from one directory to the next.
TEST_F(BookDirectoriesTest, ProgressCountsAcrossTheDirectories) {
  struct Counter : ScanObserver {
    void FolderVisited(const ScanTotals& totals, const std::string& folder) override {
      books.push_back(totals.books);
      folders.push_back(folder);
    }
    std::vector<std::size_t> books;
    StringList folders;
  } counter;
  StartRequest request = Request({"d/图书", "e/图书"});
  request.observer = &counter;
  request.jobs = 1;
  ASSERT_TRUE(RunStartCommand(request).completed);
  EXPECT_TRUE(std::is_sorted(counter.books.begin(), counter.books.end()));
  // The first directory's two books count in every report of the second.
  for (std::size_t i = 0; i < counter.folders.size(); ++i) {
    if (counter.folders[i].starts_with(dir / "e")) {
      EXPECT_GE(counter.books[i], 2u);
    }
  }
  EXPECT_TRUE(counter.folders.back().starts_with(dir / "e")) << counter.folders.back();
}

// Nothing is written when one cannot be scanned, and the notice names it as
// typed.
TEST_F(BookDirectoriesTest, AMissingOrOverlappingDirectoryEndsTheCommand) {
  dir.Write("bkList.dat", "old\r\n");
  struct Row {
    std::vector<std::string> directories;
    bool catalogInBookDirectory;
    std::string notice;
  };
  const std::string sep(1, platform::kSeparator);
  for (const Row& row : std::vector<Row>{
           {{"d/图书", "f/图书"}, false, "目录:f/图书不存在！"},
           {{"d/图书", "d/图书"}, false, "目录:d/图书重复！"},
           {{"d/图书", "d/图书/甲"}, false, "目录:d/图书/甲在目录:d/图书之中！"},
           {{"d/图书/甲", "d/图书"}, false, "目录:d/图书/甲在目录:d/图书之中！"},
           {{"d/图书", "e/图书"}, true, "书目放在图书所在目录时只能有一个图书目录！"},
       }) {
    SCOPED_TRACE(row.notice);
    StartRequest request = Request(row.directories);
    if (row.catalogInBookDirectory) {
      request.catalogPath.clear();
      request.catalogInBookDirectory = true;
    }
    const StartOutcome outcome = RunStartCommand(request);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.notices, StringList{row.notice});
    EXPECT_EQ(ReadBytes(dir / "bkList.dat"), "old\r\n");
    EXPECT_FALSE(fs::exists(FsPath(dir / "d/图书/bkList.dat")));
  }
  // A directory and one beside it whose name begins alike do not overlap.
  dir.Pages("d/图书2/戊", 1);
  EXPECT_TRUE(RunStartCommand(Request({"d/图书", "d/图书2"})).completed);
}

// The edits kept and the book information used come from all directories,
// and the catalog is the same whatever the number of jobs.
TEST_F(BookDirectoriesTest, KeptEditsAndJobsAcrossAllDirectories) {
  dir.Write("e/图书/丙/bookinfo.dat", "[General Information]\r\n作者=Author C\r\nSS号=123\r\n");
  StartRequest request = Request({"d/图书", "e/图书"});
  ASSERT_TRUE(RunStartCommand(request).completed);
  StringList records = LoadLines(dir / "bkList.dat");
  // The user edits a book of each directory.
  records[0] = "乙改|" + GetField(records[0], "|", 2) + "|1|作者乙|77|2001|";
  records[3] = "丙改|" + GetField(records[3], "|", 2) + "|3|作者丙|88|2002|";
  SaveLines(records, dir / "bkList.dat");
  const std::string edited = ReadBytes(dir / "bkList.dat");

  std::optional<std::string> first;
  for (const unsigned jobs : {1u, 3u, 64u}) {
    SCOPED_TRACE(jobs);
    SaveLines(records, dir / "bkList.dat");
    request.jobs = jobs;
    request.carriedOver.edits = true;
    request.carriedOver.bookInfoFields = true;
    const StartOutcome outcome = RunStartCommand(request);
    ASSERT_TRUE(outcome.completed);
    ASSERT_TRUE(outcome.carriedOver);
    EXPECT_EQ(outcome.carriedOver->kept, 2u);  // the two edited
    EXPECT_EQ(outcome.carriedOver->dropped, 0u);
    const std::string bytes = ReadBytes(dir / "bkList.dat");
    EXPECT_EQ(bytes, edited);
    if (first) {
      EXPECT_EQ(bytes, *first);
    }
    first = bytes;
  }
}

TEST_F(BookDirectoriesTest, TheCommandLineTakesSeveral) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"generate", "--output", dir / "bkList.dat", dir / "e/图书", dir / "d/图书"},
                     out, err),
            cli::kExitOk)
      << err.str();
  EXPECT_EQ(Titles(), (StringList{"丁", "丙", "乙", "甲"}));
  EXPECT_NE(out.str().find("4 books, 10 pages"), std::string::npos) << out.str();

  std::ostringstream missingErr;
  EXPECT_EQ(cli::Run({"generate", "--output", dir / "bkList.dat", dir / "d/图书", dir / "f"}, out,
                     missingErr),
            cli::kExitNotice);
  EXPECT_EQ(missingErr.str(), "目录:" + (dir / "f") + "不存在！\n");

  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"generate", dir / "d/图书", ""},
           {"generate", "", dir / "d/图书"},
           {"generate", dir / "d/图书", dir / "d/图书/"},
           {"generate", dir / "d/图书", dir / "d/图书/甲"},
           {"generate", dir / "d/图书/甲", dir / "d/图书"},
           {"generate", "--catalog-in-book-dir", dir / "d/图书", dir / "e/图书"}}) {
    std::ostringstream usageErr;
    EXPECT_EQ(cli::Run(args, out, usageErr), cli::kExitUsage) << testing::PrintToString(args);
    EXPECT_NE(usageErr.str().find("Usage: shelvix-cli"), std::string::npos);
    if (args.back().empty() || args[1].empty()) {
      EXPECT_TRUE(
          usageErr.str().starts_with("shelvix-cli: a book directory cannot be an empty argument\n"))
          << usageErr.str();
    }
  }
}

// "图书目录" takes a Windows path list; the blanks around an entry are not
// part of it.
TEST_F(BookDirectoriesTest, TheWindowTakesFoldersSeparatedBySemicolons) {
  test::FakeFormView view;
  app::TMainForm form(view, [] { return std::string(); });
  view.checks[app::CheckBox::cbxBKList] = false;
  view.checks[app::CheckBox::cbxBookinfo] = false;
  view.checks[app::CheckBox::cbxSSReader] = false;
  const test::DefaultCatalog defaultCatalog(dir);
  view.texts[app::TextControl::edtBook] = dir / "e/图书" + "; \t" + dir / "d/图书" + "　";
  form.Button2Click();
  EXPECT_EQ(view.notices, StringList{std::string(kCompletionMessage)});
  fs::copy_file(FsPath(defaultCatalog.path()), FsPath(dir / "bkList.dat"),
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(Titles(), (StringList{"丁", "丙", "乙", "甲"}));

  // An entry that names no folder is said to be one, and nothing is written.
  const std::string emptyEntry = "图书目录中有一项是空的：每个“;”的前后都要有一个目录！";
  struct Row {
    std::string field;
    std::string notice;
  };
  for (const Row& row : std::vector<Row>{
           {dir / "d/图书" + ";" + dir / "nowhere", "目录:" + dir / "nowhere" + "不存在！"},
           {";", emptyEntry},
           {" ; ", emptyEntry},
           {dir / "d/图书" + ";", emptyEntry},
           {dir / "d/图书" + "; ;" + dir / "e/图书", emptyEntry},
           {"", "目录:不存在！"},
       }) {
    SCOPED_TRACE(row.field);
    fs::remove(FsPath(defaultCatalog.path()));
    view.notices.clear();
    view.texts[app::TextControl::edtBook] = row.field;
    form.Button2Click();
    EXPECT_EQ(view.notices, StringList{row.notice});
    EXPECT_FALSE(fs::exists(FsPath(defaultCatalog.path())));
  }
}

TEST(PathLists, SplitAtSemicolonsWithoutTheBlanksAround) {
  EXPECT_EQ(SplitPathList("D:\\图书;E:\\图书"), (std::vector<std::string>{"D:\\图书", "E:\\图书"}));
  EXPECT_EQ(SplitPathList(" D:\\书库 ;\t小库　"), (std::vector<std::string>{"D:\\书库", "小库"}));
  EXPECT_EQ(SplitPathList("D:\\a b"), std::vector<std::string>{"D:\\a b"});
  EXPECT_EQ(SplitPathList(";D:\\a;;"), (std::vector<std::string>{"", "D:\\a", "", ""}));
  EXPECT_EQ(SplitPathList(""), std::vector<std::string>{""});
  EXPECT_EQ(SplitPathList(" "), std::vector<std::string>{""});
  EXPECT_EQ(SplitPathList(";"), (std::vector<std::string>{"", ""}));
}

#ifndef _WIN32
// A folder is judged by what it is on the disk, not by how it is spelt: a
// link to a book directory, or into it, would have its books read twice.
TEST_F(BookDirectoriesTest, ALinkIsTheFolderItLeadsTo) {
  fs::create_directory_symlink(FsPath(dir / "d/图书"), FsPath(dir / "booklink"));
  fs::create_directory_symlink(FsPath(dir / "d/图书/甲"), FsPath(dir / "catlink"));
  fs::create_directory_symlink(FsPath(dir / "e/图书"), FsPath(dir / "d/elink"));
  dir.Write("bkList.dat", "old\r\n");
  struct Row {
    std::vector<std::string> directories;
    std::string notice;
  };
  for (const Row& row : std::vector<Row>{
           {{"d/图书", "booklink"}, "目录:booklink和目录:d/图书是同一个目录！"},
           {{"booklink", "d/图书/"}, "目录:d/图书/和目录:booklink是同一个目录！"},
           {{"d/图书", "catlink"}, "目录:catlink在目录:d/图书之中！"},
           {{"catlink", "booklink"}, "目录:catlink在目录:booklink之中！"},
           {{"d/elink/sub", "e/图书"}, "目录:d/elink/sub在目录:e/图书之中！"},
       }) {
    SCOPED_TRACE(row.notice);
    const StartOutcome outcome = RunStartCommand(Request(row.directories));
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.notices, StringList{row.notice});
    EXPECT_EQ(ReadBytes(dir / "bkList.dat"), "old\r\n");
  }
  // The command line makes the same check, and calls it wrong usage.
  for (const auto& [second, says] : std::vector<std::pair<std::string, std::string>>{
           {dir / "booklink",
            "book directory " + dir / "booklink" + " is the directory " + dir / "d/图书"},
           {dir / "catlink",
            "book directory " + dir / "catlink" + " lies inside " + dir / "d/图书"},
       }) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        cli::Run({"generate", "--output", dir / "bkList.dat", dir / "d/图书", second}, out, err),
        cli::kExitUsage);
    EXPECT_TRUE(err.str().starts_with("shelvix-cli: " + says + "\n")) << err.str();
  }
  EXPECT_EQ(ReadBytes(dir / "bkList.dat"), "old\r\n");
  // A link beside the folders it is not inside.
  EXPECT_TRUE(RunStartCommand(Request({"d/elink", "d/图书"})).completed);
}
#endif

// Stops the walk at the first folder of the second directory.
class CancelInSecondDirectory : public ScanObserver {
 public:
  explicit CancelInSecondDirectory(std::string second) : second_(std::move(second)) {}
  void FolderVisited(const ScanTotals&, const std::string& folder) override {
    reached_ = reached_ || folder.starts_with(second_);
  }
  bool CancelRequested() override { return reached_; }

 private:
  std::string second_;
  bool reached_ = false;
};

// A cancel tells of the bookinfo.dat files written in every directory, not
// only in the one it stopped in.
TEST_F(BookDirectoriesTest, ACancelCountsTheBookInformationOfTheDirectoriesBefore) {
  StartRequest request = Request({"d/图书", "e/图书"});
  request.updateBookInfo = true;
  request.jobs = 1;
  CancelInSecondDirectory observer(dir / "e/图书");
  request.observer = &observer;
  std::size_t told = 0;
  try {
    (void)RunStartCommand(request);
    FAIL() << "not cancelled";
  } catch (const ScanCancelled& cancelled) {
    told = cancelled.bookInfoWritten;
  }
  std::size_t written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(FsPath(dir.path()))) {
    written += entry.path().filename() == "bookinfo.dat";
  }
  EXPECT_GE(written, 2u);  // 甲 and 乙, in the first directory
  EXPECT_EQ(told, written);
  EXPECT_FALSE(fs::exists(FsPath(dir / "bkList.dat")));
}

}  // namespace
}  // namespace shelvix
