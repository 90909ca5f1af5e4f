// The Start command: what it writes and what it tells, on success and on
// each way it can fail.

#include "catalog/start_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "backups/backup_list.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "support/data_home.h"
#include "support/default_catalog.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::ErrorMessageOf;
using test::FsPath;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

// Fixture for running the whole Start command against real folders. Each test lays out books under
// a fresh `dir`, adjusts the request that `Request` gives it, calls `RunStartCommand`, then
// compares the outcome's messages and the written files byte for byte. `Url` builds the path a
// record is expected to hold, so one expectation serves both platforms.
class StartCommandTest : public testing::Test {
 protected:
  // The baseline is one book directory with its catalog inside it, no bookinfo.dat written and no
  // reader registered. A test switches on just what it examines, so a file or notice it does not
  // expect stands out.
  StartRequest Request(const std::string& bookDirectory) {
    StartRequest request;
    request.bookDirectories = {{bookDirectory, {}}};
    request.updateBookInfo = false;
    request.catalogInBookDirectory = true;
    request.addToReader = false;
    return request;
  }

  // The reader sees the book through Wine's drive Z: on POSIX, by its own
  // path on Windows.
  std::string Url(const std::string& relative) {
#ifdef _WIN32
    return dir / relative;
#else
    // `dir / relative` begins with "/", so "Z:" in front makes a full drive path: /tmp/t/books/A
    // becomes Z:\tmp\t\books\A once the loop has turned the slashes.
    std::string url = "Z:" + (dir / relative);
    for (char& c : url) c = c == '/' ? '\\' : c;
    return url;
#endif
  }

  TempDir dir;
  // Built from `dir`, so it has to stay declared after it: members are constructed in the order of
  // their declaration and destroyed in reverse.
  test::DefaultCatalog defaultCatalog{dir};
};

TEST_F(StartCommandTest, WritesTheCatalogIntoTheBookDirectory) {
  dir.Pages("books/A", 2);
  // B lies one folder deeper than A. The folder 中文 holds no pages itself, so it gets no record,
  // but it does appear in B's URL; that also puts text beyond ASCII through the GBK conversion.
  dir.Pages("books/中文/B", 1);
  const StartOutcome outcome = RunStartCommand(Request(dir / "books"));
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.catalogPath, dir / "books/bkList.dat");
  // A record ends in CRLF and holds the folder's name, its URL and its page count. For a book
  // without earlier data the next field is empty and the one after it 0: two pages in A give
  // "A|...\books\A|2||0||".
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"),
            Gbk("A|" + Url("books/A") + "|2||0||\r\nB|" + Url("books/中文/B") + "|1||0||\r\n"));
  EXPECT_TRUE(outcome.notices.empty());
  EXPECT_EQ(outcome.Messages(), std::vector<std::string>{"书目整理完成！"});
  EXPECT_EQ(outcome.totals.books, 2u);
  EXPECT_EQ(outcome.totals.pages, 3);
}

TEST_F(StartCommandTest, ATrailingSeparatorGivesTheSameRecords) {
  dir.Pages("books/A", 1);
  (void)RunStartCommand(Request(dir / "books/"));
  // A separator kept from the typed "books/" would show up here as a doubled one before A.
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), Gbk("A|" + Url("books/A") + "|1||0||\r\n"));
}

TEST_F(StartCommandTest, ARelativeDirectoryGivesAbsoluteUrls) {
  dir.Pages("books/A", 1);
  // The working directory belongs to the whole process, so it is saved here and put back straight
  // after the run, before later tests can depend on it.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(FsPath(dir.path()));
  (void)RunStartCommand(Request(test::Native("./books")));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), Gbk("A|" + Url("books/A") + "|1||0||\r\n"));
}

TEST_F(StartCommandTest, WithoutTheOptionTheCatalogGoesToItsDefaultPlace) {
  dir.Pages("books/A", 1);
  StartRequest request = Request(dir / "books");
  request.catalogInBookDirectory = false;
  const StartOutcome outcome = RunStartCommand(request);
  EXPECT_EQ(outcome.catalogPath, defaultCatalog.path());
  EXPECT_EQ(ReadBytes(outcome.catalogPath), Gbk("A|" + Url("books/A") + "|1||0||\r\n"));
  // The option moves the catalog; it must not leave a second one among the books.
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/bkList.dat")));
}

TEST_F(StartCommandTest, NoBooksGiveAnEmptyCatalog) {
  // A folder without pages is no book. Finding none is still a success: the completion message
  // comes and the catalog is written with zero bytes.
  dir.MakeDirs("books/nothing");
  EXPECT_EQ(RunStartCommand(Request(dir / "books")).Messages(),
            std::vector<std::string>{"书目整理完成！"});
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), "");
}

TEST_F(StartCommandTest, AMissingDirectoryIsToldAndNothingIsWritten) {
  // The empty string stands for a directory left blank; its message simply has nothing between the
  // colon and 不存在.
  for (const std::string& typed : {dir / "missing", std::string()}) {
    const StartOutcome outcome = RunStartCommand(Request(typed));
    EXPECT_FALSE(outcome.completed);
    // The colon is the ASCII one. The notice about a missing reader directory has the full-width
    // form, so the two texts cannot share a literal.
    EXPECT_EQ(outcome.Messages(), std::vector<std::string>{"目录:" + typed + "不存在！"});
  }
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "data")));
}

TEST_F(StartCommandTest, BookInformationIsUpdatedForEachBook) {
  dir.Pages("books/A", 2);
  StartRequest request = Request(dir / "books");
  request.updateBookInfo = true;
  (void)RunStartCommand(request);
  // With no earlier file the page count comes before the SS number. A file that already exists
  // keeps the order of its lines, and a page count it lacks is added at the end, as the next test
  // shows.
  EXPECT_EQ(ReadBytes(dir / "books/A/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=A\r\n作者=Foldwren\r\n页数=2\r\nSS号=0\r\n"));
}

// A NUL is a byte of its line: the author and SS number behind it stay.
TEST_F(StartCommandTest, BookInformationHoldingANulKeepsEveryLine) {
  using namespace std::string_literals;
  dir.Pages("books/A", 2);
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    // Written anew for each job count, since the run before has replaced it. The `s` suffix gives
    // the literal its full length; as a plain C string it would end at the first NUL.
    dir.Write("books/A/bookinfo.dat",
              Gbk("[General Information]\r\n书名=Old\0\r\n作者=X\0Y\r\nSS号=7\r\n"s));
    StartRequest request = Request(dir / "books");
    request.updateBookInfo = true;
    request.jobs = jobs;
    ASSERT_TRUE(RunStartCommand(request).completed);
    // The title is replaced as a whole, its NUL included, while the NUL in the author stays.
    EXPECT_EQ(ReadBytes(dir / "books/A/bookinfo.dat"),
              Gbk("[General Information]\r\n书名=A\r\n作者=X\0Y\r\nSS号=7\r\n页数=2\r\n"s));
  }
}

// A rerun over books whose information is right already writes nothing:
// no temporary file, no rename, every modification time kept, for one job
// and for many. A read-only file that is right does not stop the run.
TEST_F(StartCommandTest, ARerunOverUnchangedBooksWritesNothing) {
  namespace fs = std::filesystem;
  dir.Pages("books/A", 2);
  dir.Pages("books/Sub/B", 3);
  // Wrong in three ways: an old title, bare LF line ends and no page count. The first run has to
  // mend all of them before a rerun can find nothing to do.
  dir.Write("books/Sub/B/bookinfo.dat", Gbk("[General Information]\n书名=Old\n作者=X\nSS号=7\n"));
  dir.Pages("books/C", 1);
  const StringList files = {"books/A/bookinfo.dat", "books/Sub/B/bookinfo.dat",
                            "books/C/bookinfo.dat", "books/bkList.dat"};
  // Far enough back that a file written during the rerun cannot be mistaken for an untouched one,
  // even where times are kept coarsely.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    StartRequest request = Request(dir / "books");
    request.updateBookInfo = true;
    request.jobs = jobs;
    // This run only brings the files into their right state; the one recorded further down is the
    // run under test.
    ASSERT_TRUE(RunStartCommand(request).completed);
    const fs::path readOnly = FsPath(dir / "books/C/bookinfo.dat");
    fs::permissions(readOnly,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // As the file system keeps them: some drop the fraction of a second.
    std::vector<fs::file_time_type> times;
    for (const std::string& file : files) {
      fs::last_write_time(FsPath(dir / file), longAgo);
      times.push_back(fs::last_write_time(FsPath(dir / file)));
    }

    platform::ArmFault({.kind = std::nullopt, .nth = 1 << 30});  // records all, fails none
    // Kept in a variable and checked later, so that a run that does not complete still reaches the
    // disarming and the return of the write permission.
    const bool completed = RunStartCommand(request).completed;
    platform::DisarmFault();
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_TRUE(completed);
    // Opening for reading and reading are the only operations allowed, so creating a temporary
    // file or renaming one fails here with its name and path.
    for (const auto& operation : platform::FileOperationLog()) {
      EXPECT_TRUE(operation.kind == platform::FileOperation::kOpenForReading ||
                  operation.kind == platform::FileOperation::kRead)
          << platform::FileOperationName(operation.kind) << " of " << operation.path;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(fs::last_write_time(FsPath(dir / files[i])), times[i]) << files[i];
    }
  }
  EXPECT_EQ(ReadBytes(dir / "books/Sub/B/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=B\r\n作者=X\r\nSS号=7\r\n页数=3\r\n"));
}

TEST_F(StartCommandTest, ABookInformationErrorEndsTheRunBeforeTheCatalog) {
  dir.Pages("books/A", 1);
  dir.Pages("books/B", 1);
  dir.Pages("books/C", 1);
  dir.MakeDirs("books/B/bookinfo.dat");  // cannot be replaced by a file
  StartRequest request = Request(dir / "books");
  request.updateBookInfo = true;
  EXPECT_THROW((void)RunStartCommand(request), Error);
  // What was written before the error stays: the run does not undo A's file. B stops it, so
  // neither C's information nor the catalog follows.
  EXPECT_TRUE(std::filesystem::exists(FsPath(dir / "books/A/bookinfo.dat")));
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/C/bookinfo.dat")));
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/bkList.dat")));
}

// A disk or share that fails mid-scan must not shorten the catalog and the
// reader's copy, edits and all.
TEST_F(StartCommandTest, AFolderThatCannotBeReadEndsTheRunBeforeTheCatalogAndTheReadersCopy) {
  dir.Pages("books/A", 1);
  dir.Pages("books/Lost/B", 1);
  dir.MakeDirs("reader/local");
  // The authors and numbers in these records are not in the book folders, so a new scan could not
  // bring them back.
  const std::string catalog =
      Gbk("A|" + Url("books/A") + "|1|作者|7||\r\nB|" + Url("books/Lost/B") + "|1|作者|8||\r\n");
  dir.Write("books/bkList.dat", catalog);
  dir.Write("reader/local/书目整理/bkList.dat", catalog);
  StartRequest request = Request(dir / "books");
  request.addToReader = true;
  request.readerDirectory = dir / "reader";
  request.carriedOver.edits = true;
  // Only the listing of Lost fails; A is still found. Passing over Lost would give a catalog with
  // A alone and drop B's record with its edits.
  platform::ArmFault({.kind = platform::FileOperation::kListFolder,
                      .error = test::kDeviceError,
                      .path = dir / "books/Lost"});
  EXPECT_EQ(ErrorMessageOf([&] { (void)RunStartCommand(request); }),
            platform::CannotReadFolderError(dir / "books/Lost", test::kDeviceError).what());
  platform::DisarmFault();
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), catalog);
  EXPECT_EQ(ReadBytes(dir / "reader/local/书目整理/bkList.dat"), catalog);
}

TEST_F(StartCommandTest, AFolderThatMayNotBeReadIsNamedAndTheRunCompletes) {
  dir.Pages("books/A", 1);
  dir.Pages("books/Locked/B", 1);
  // The same failure point as in the test above, but with access denied: this error skips the
  // folder and lists it in `totals.unreadable`, where a device error ends the run.
  platform::ArmFault({.kind = platform::FileOperation::kListFolder,
                      .error = test::kAccessDenied,
                      .path = dir / "books/Locked"});
  const StartOutcome outcome = RunStartCommand(Request(dir / "books"));
  platform::DisarmFault();
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.totals.unreadable, StringList{dir / "books/Locked"});
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), Gbk("A|" + Url("books/A") + "|1||0||\r\n"));
}

// The catalog to be replaced is read for its backup: a folder in its place
// ends the run as an unreadable catalog does, before any bookinfo.dat is
// written and before the registration.
TEST_F(StartCommandTest, AFolderInThePlaceOfTheCatalogEndsTheRunBeforeAnythingIsWritten) {
  dir.Pages("books/A", 1);
  dir.MakeDirs("books/bkList.dat");
  dir.MakeDirs("reader/local");
  StartRequest request = Request(dir / "books");
  request.updateBookInfo = true;
  request.addToReader = true;
  request.readerDirectory = dir / "reader";
  EXPECT_EQ(ErrorMessageOf([&] { (void)RunStartCommand(request); }),
            "Cannot open file \"" + (dir / "books/bkList.dat") + "\". " +
                platform::SystemErrorText(test::kIsAFolder));
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/A/bookinfo.dat")));
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "reader/local/书目整理")));
}

TEST_F(StartCommandTest, ARegistrationNoticeIsFollowedByTheCompletionMessage) {
  dir.Pages("books/A", 1);
  StartRequest request = Request(dir / "books");
  request.addToReader = true;
  // A missing reader directory is a notice, not a failure: the outcome still counts as completed.
  request.readerDirectory = dir / "no-reader";
  const StartOutcome outcome = RunStartCommand(request);
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.Messages(),
            (std::vector<std::string>{"目录：" + (dir / "no-reader/local") + "不存在！",
                                      "书目整理完成！"}));
}

// Another program writes the catalog at `path` while the books are walked.
struct ChangesTheCatalog : ScanObserver {
  explicit ChangesTheCatalog(std::string catalog) : path(std::move(catalog)) {}
  void FolderVisited(const ScanTotals&, const std::string&) override {
    // Only the first folder visited triggers the write. The flag is a plain bool, so the tests
    // using this observer run with one job.
    if (std::exchange(changed, true)) return;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the walk goes on. Binary mode keeps "\r\n" as written on Windows.
    std::ofstream(test::FsPath(path), std::ios::binary) << "written meanwhile|y|2||0||\r\n";
  }
  std::string path;
  bool changed = false;
};

// The catalog replaced is read once, before the walk; when another program
// changes it during the walk, its backup keeps what it holds then, not the
// bytes read before.
TEST_F(StartCommandTest, ACatalogChangedDuringTheWalkIsBackedUpAsItIsThen) {
  test::ScopedDataHome dataHome{dir / "data"};
  dir.Pages("books/A", 1);
  dir.Write("books/bkList.dat", "old|x|1||0||\r\n");
  ChangesTheCatalog observer(dir / "books/bkList.dat");
  StartRequest request = Request(dir / "books");
  request.observer = &observer;
  request.jobs = 1;
  ASSERT_TRUE(RunStartCommand(request).completed);
  // Without this check, a walk that never called the observer would be harder to tell from a wrong
  // backup.
  ASSERT_TRUE(observer.changed);
  const std::vector<Backup> backups = ListBackups(dir / "books/bkList.dat");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(test::ReadBytes(backups.front().path), "written meanwhile|y|2||0||\r\n");
}

// Adds a reader that already holds a copy of the catalog. The old catalog and the copy differ in
// their first field, "old" and "copy", so a backup shows which file its bytes came from.
class RegisteredStartCommandTest : public StartCommandTest {
 protected:
  RegisteredStartCommandTest() {
    dir.Pages("books/A", 1);
    dir.Write("books/bkList.dat", "old|x|1||0||\r\n");
    dir.Write("reader/local/liblist.dat", "");
    dir.Write("reader/local/书目整理/bkList.dat", "copy|x|1||0||\r\n");
  }
  StartRequest RegisteredRequest() {
    StartRequest request = Request(dir / "books");
    request.addToReader = true;
    request.readerDirectory = dir / "reader";
    request.jobs = 1;
    return request;
  }

  test::ScopedDataHome dataHome{dir / "data"};
  // Both paths are built from the base class's `dir`, which exists before these members; they are
  // ready when the constructor body runs.
  const std::string catalog = dir / "books/bkList.dat";
  const std::string copy = dir / "reader/local/书目整理/bkList.dat";
};

// The registration takes the new catalog's bytes, and the copy's backup the
// bytes read before the walk: neither is read again.
TEST_F(RegisteredStartCommandTest, ReadsTheCatalogAndTheReadersCopyOnce) {
  platform::ArmFault({.kind = std::nullopt, .nth = 1 << 30});  // records all, fails none
  const bool completed = RunStartCommand(RegisteredRequest()).completed;
  platform::DisarmFault();
  EXPECT_TRUE(completed);
  const std::vector<platform::FileOperationRecord> log = platform::FileOperationLog();
  for (const std::string& path : {catalog, copy}) {
    // Opens are counted rather than reads, because one pass over a file may take several reads. A
    // second open of either path, for the registration or the backup, would make the count 2.
    EXPECT_EQ(std::ranges::count_if(log,
                                    [&path](const platform::FileOperationRecord& operation) {
                                      return operation.kind ==
                                                 platform::FileOperation::kOpenForReading &&
                                             operation.path == path;
                                    }),
              1)
        << path;
  }
  EXPECT_EQ(ReadBytes(copy), ReadBytes(catalog));
  const std::vector<Backup> backups = ListBackups(copy);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(test::ReadBytes(backups.front().path), "copy|x|1||0||\r\n");
}

TEST_F(RegisteredStartCommandTest, AReadersCopyChangedDuringTheWalkIsBackedUpAsItIsThen) {
  // Here the observer overwrites the reader's copy and leaves the catalog alone.
  ChangesTheCatalog observer(copy);
  StartRequest request = RegisteredRequest();
  request.observer = &observer;
  ASSERT_TRUE(RunStartCommand(request).completed);
  ASSERT_TRUE(observer.changed);
  // The other program's bytes do not survive in the copy itself, which the registration replaces;
  // the backup checked below is where they remain.
  EXPECT_EQ(ReadBytes(copy), ReadBytes(catalog));
  const std::vector<Backup> backups = ListBackups(copy);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(test::ReadBytes(backups.front().path), "written meanwhile|y|2||0||\r\n");
}

}  // namespace
}  // namespace shelvix
