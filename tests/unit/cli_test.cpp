// shelvix-cli run in-process: output streams and exit codes.

#include "cli/cli.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "formats/message_texts.h"
#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "support/cli_run.h"
#include "support/default_catalog.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix::cli {
namespace {

using test::FsPath;
using test::ReadBytes;
using test::TempDir;

using test::RunCli;
using Result = test::CliResult;

// Runs shelvix-cli commands inside the test process on books made in a temporary folder, and
// compares output, error text, exit code and the files left behind. defaultCatalog gives the place
// that a generate run without an output option writes to. Several tests run generate again over
// the files of an earlier run, so the order of their steps is part of the test. Those that inject
// a file fault arm it after the books are made and disarm it before they end.
class CliTest : public testing::Test {
 protected:
  TempDir dir;
  test::DefaultCatalog defaultCatalog{dir};
};

TEST_F(CliTest, GenerateChangesNothingButTheCatalogUnlessAsked) {
  dir.Pages("books/A", 3);
  const Result result = RunCli({"generate", dir / "books"});
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_EQ(result.out, "书目整理完成！\n1 book, 3 pages, catalog " + defaultCatalog.path() + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/A/bookinfo.dat")));
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/bkList.dat")));
}

TEST_F(CliTest, GenerateWithBookInfoIntoTheBookDirectory) {
  dir.Pages("books/A", 1);
  const Result result =
      RunCli({"generate", "--bookinfo", "--catalog-in-book-dir", "--quiet", dir / "books"});
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_TRUE(std::filesystem::exists(FsPath(dir / "books/A/bookinfo.dat")));
  EXPECT_TRUE(std::filesystem::exists(FsPath(dir / "books/bkList.dat")));
}

TEST_F(CliTest, OutputNamesTheCatalogFile) {
  dir.Pages("books/A", 1);
  const Result result = RunCli({"generate", "--output", dir / "out.dat", dir / "books"});
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_FALSE(ReadBytes(dir / "out.dat").empty());
}

// The catalog of a first run, edited for book A, is replaced by a second
// run after book Z went and book B came with an author in its bookinfo.dat.
TEST_F(CliTest, TheSummaryCountsWhatWasKeptAndFilled) {
  const std::string prefix = dir / "books/";
  const std::string catalog = dir / "books/bkList.dat";
  // B is new, A keeps its edit, B also takes its author from bookinfo.dat, and Z is dropped;
  // without --keep-edits only the filled books are counted.
  struct {
    std::vector<std::string> options;
    std::string counts;
    std::string fieldsOfA;
    std::string fieldsOfB;
  } cases[] = {
      {{"--keep-edits", "--bookinfo-fields"},
       "1 new, 1 kept with their edits, 1 filled from bookinfo.dat, 1 dropped, ",
       "|Lu Xun|1921|",
       "|Ba Jin|0|"},
      {{"--keep-edits"}, "1 new, 1 kept with their edits, 1 dropped, ", "|Lu Xun|1921|", "||0|"},
      {{"--bookinfo-fields"}, "1 filled from bookinfo.dat, ", "||0|", "|Ba Jin|0|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counts);
    std::filesystem::remove_all(FsPath(dir / "books"));
    dir.Pages("books/A", 2);
    dir.Pages("books/Z", 1);
    ASSERT_EQ(RunCli({"generate", "--catalog-in-book-dir", prefix}).code, kExitOk);
    std::string edited = ReadBytes(catalog);
    // The first ||0|| belongs to A, ahead of Z: its |2||0|| becomes |2|Lu Xun|1921||, as if a user
    // had filled in two fields.
    edited.replace(edited.find("||0||"), 5, "|Lu Xun|1921||");
    dir.Write("books/bkList.dat", edited);
    std::filesystem::remove_all(FsPath(dir / "books/Z"));
    dir.Pages("books/B", 3);
    dir.Write("books/B/bookinfo.dat", "\xd7\xf7\xd5\xdf=Ba Jin\r\n");  // 作者 in code page 936

    std::vector<std::string> args{"generate", "--catalog-in-book-dir"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(prefix);
    const Result result = RunCli(args);
    EXPECT_EQ(result.code, kExitOk);
    EXPECT_EQ(result.out,
              "书目整理完成！\n2 books, 5 pages, " + c.counts + "catalog " + catalog + "\n");
    const std::string written = ReadBytes(catalog);
    // The page count tells the records apart, 2 for A and 3 for B. With kept edits the search is
    // for |2|Lu Xun|1921|| and the line end, without them for |2||0||.
    EXPECT_NE(written.find("|2" + c.fieldsOfA + "|\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("|3" + c.fieldsOfB + "|\r\n"), std::string::npos) << written;
  }
}

// A run that died leaves temporary files in the books and beside the
// catalog; a later run removes those grown stale, also where it saves
// nothing, and counts those it could not remove, which the next run tries
// again.
TEST_F(CliTest, StaleTemporaryFilesAreRemovedWhereverTheRunLooks) {
  dir.Pages("books/A", 2);
  const std::vector<std::string> generate = {"generate", "--bookinfo", "--catalog-in-book-dir",
                                             dir / "books"};
  // This run writes bookinfo.dat and the catalog, so that the next one finds their contents
  // unchanged and has nothing to save.
  ASSERT_EQ(RunCli(generate).code, kExitOk);
  const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11);
  // One leftover for each target: bookinfo.dat and list.dat in the book folder, and the catalog in
  // the folder that holds it.
  const std::string removed[] = {dir.Write("books/A/.bookinfo.dat.shelvix-aaaaaa", "torn"),
                                 dir.Write("books/A/.list.dat.shelvix-aaaaaa", "torn"),
                                 dir.Write("books/.bkList.dat.shelvix-aaaaaa", "torn")};
  const std::string refused = dir.Write("books/A/.bookinfo.dat.shelvix-cccccc", "torn");
  // Each is spared for a reason of its own: its age, the missing dot in front, or a target that
  // does not belong in that folder.
  const std::string kept[] = {dir.Write("books/A/.bookinfo.dat.shelvix-young1", "torn"),
                              dir.Write("books/A/bookinfo.dat.shelvix-aaaaaa", "not ours"),
                              dir.Write("books/.list.dat.shelvix-aaaaaa", "not the catalog's")};
  for (const std::string& file : removed) std::filesystem::last_write_time(FsPath(file), stale);
  std::filesystem::last_write_time(FsPath(refused), stale);
  // The last two are aged as well, so that only name and place can spare them; kept[0] stays
  // fresh, so that only its age can.
  std::filesystem::last_write_time(FsPath(kept[1]), stale);
  std::filesystem::last_write_time(FsPath(kept[2]), stale);

  // Persistent, so that trying again within the run fails too, and tied to one path, so that the
  // other leftovers can still be removed.
  platform::ArmFault({.kind = platform::FileOperation::kRemove,
                      .error = test::kAccessDenied,
                      .persistent = true,
                      .path = refused});
  const Result first = RunCli(generate);
  platform::DisarmFault();
  EXPECT_EQ(first.out,
            "书目整理完成！\n1 book, 2 pages, 1 stale temporary file not removed, catalog " +
                (dir / "books/bkList.dat") + "\n");
  for (const std::string& file : removed)
    EXPECT_FALSE(std::filesystem::exists(FsPath(file))) << file;
  EXPECT_TRUE(std::filesystem::exists(FsPath(refused)));
  for (const std::string& file : kept) EXPECT_TRUE(std::filesystem::exists(FsPath(file))) << file;

  const Result second = RunCli(generate);
  EXPECT_EQ(second.out,
            "书目整理完成！\n1 book, 2 pages, catalog " + (dir / "books/bkList.dat") + "\n");
  EXPECT_FALSE(std::filesystem::exists(FsPath(refused)));
}

TEST_F(CliTest, AMissingDirectoryIsANotice) {
  const Result result = RunCli({"generate", dir / "missing"});
  EXPECT_EQ(result.code, kExitNotice);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "目录:" + (dir / "missing") + "不存在！\n");
}

TEST_F(CliTest, AnErrorIsShownAsTheErrorBoxShowsIt) {
  dir.Pages("books/A", 1);
  const Result result = RunCli({"generate", "--output", dir / "no/such/out.dat", dir / "books"});
  EXPECT_EQ(result.code, kExitError);
  EXPECT_EQ(result.err,
            FormatErrorBoxText("Cannot create file \"" + (dir / "no/such/out.dat") + "\". " +
                               platform::SystemErrorText(test::kFolderNotFound)) +
                "\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(CliTest, UsageErrors) {
  // None of these folders is made, and a missing folder alone would give kExitNotice, so
  // kExitUsage shows that the command line is judged first. A folder may not be given twice, not
  // even spelled ./a/, nor together with one inside it; --output needs a value that is not empty
  // and excludes --catalog-in-book-dir, which takes one folder.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{},
        {"frobnicate"},
        {"generate"},
        {"generate", "--nope", "x"},
        {"generate", "a", "a"},
        {"generate", "a", "a/b"},
        {"generate", "--catalog-in-book-dir", "a", "b"},
        {"generate", "--output"},
        {"generate", "--output", "", "x"},
        {"generate", "-x", "x"},
        {"generate", "x", "-"},
        {"generate", "--", "a", "./a/"},
        {"register", "-x", "a"},
        {"generate", "--output", "f", "--catalog-in-book-dir", "x"}}) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.code, kExitUsage) << testing::PrintToString(args);
    EXPECT_NE(result.err.find("Usage: shelvix-cli"), std::string::npos);
    // Only the synopsis: the whole help would scroll the message away.
    EXPECT_EQ(result.err.find("--bookinfo "), std::string::npos);
    EXPECT_TRUE(
        result.err.ends_with("Run \"shelvix-cli --help\" for the options and what each "
                             "command does.\n"));
  }
}

TEST_F(CliTest, ABookDirectoryBeginningWithADashFollowsTwoDashes) {
  dir.Pages("-books/A", 2);
  // The name begins with a dash only when given relative, so the working directory has to move
  // into dir. It belongs to the whole process and is put back before the checks.
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(FsPath(dir.path()));
  const Result asOption = RunCli({"generate", "--output", "out.dat", "-books"});
  const Result afterDashes = RunCli({"generate", "--output", "out.dat", "--", "-books"});
  std::filesystem::current_path(start);
  EXPECT_EQ(asOption.code, kExitUsage);
  EXPECT_NE(asOption.err.find("unknown option -books"), std::string::npos);
  EXPECT_EQ(afterDashes.code, kExitOk) << afterDashes.err;
  EXPECT_NE(ReadBytes(dir / "out.dat").find("A|"), std::string::npos);
}

// Windows forbids these characters in names, so no such folder can be made there.
TEST_F(CliTest, BooksARecordCannotHoldAreNamedOnStandardErrorAndTheRunSucceeds) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows forbids \"|\", CR and LF in names";
#endif
  dir.Pages("books/A", 1);
  dir.Pages("books/B|C", 1);
  dir.Pages("books/D\nE", 1);
  // The bar separates fields and a line break ends a record, so these two folders are left out and
  // named, while A alone is counted and the exit code stays kExitOk.
  const Result result = RunCli({"generate", "--output", dir / "out.dat", dir / "books"});
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_EQ(result.err, "skipped: name holds | or a line break: " + dir / "books/B|C" +
                            "\nskipped: name holds | or a line break: " + dir / "books/D\nE" +
                            "\n");
  EXPECT_EQ(result.out, "书目整理完成！\n1 book, 1 page, catalog " + dir / "out.dat" + "\n");
}

TEST_F(CliTest, AFolderThatMayNotBeReadIsNamedAndAFailingOneIsAnError) {
  dir.Pages("books/A", 1);
  dir.Pages("books/B/Book", 1);
  // Access denied on books/B hides the Book folder inside it: the run goes on and counts A alone,
  // 1 book with 1 page.
  platform::ArmFault({.kind = platform::FileOperation::kListFolder,
                      .error = test::kAccessDenied,
                      .path = dir / "books/B"});
  const Result skipped = RunCli({"generate", "--output", dir / "out.dat", dir / "books"});
  EXPECT_EQ(skipped.code, kExitOk);
  EXPECT_EQ(skipped.err, "skipped: cannot be read: " + dir / "books/B" + "\n");
  EXPECT_EQ(skipped.out, "书目整理完成！\n1 book, 1 page, catalog " + dir / "out.dat" + "\n");

  // The same folder now fails with a device error, which ends the run. The catalog gets another
  // name, because out.dat exists from the first run and could not show that nothing was written.
  platform::ArmFault({.kind = platform::FileOperation::kListFolder,
                      .error = test::kDeviceError,
                      .path = dir / "books/B"});
  const Result failed = RunCli({"generate", "--output", dir / "again.dat", dir / "books"});
  platform::DisarmFault();
  EXPECT_EQ(failed.code, kExitError);
  EXPECT_EQ(failed.err,
            FormatErrorBoxText(
                platform::CannotReadFolderError(dir / "books/B", test::kDeviceError).what()) +
                "\n");
  EXPECT_EQ(failed.out, "");
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "again.dat")));
}

// Ctrl+C stops the walk between two folders; the line tells what was
// written by then.
TEST_F(CliTest, ACancelTellsTheBookInformationFilesWrittenBeforeIt) {
  for (const char* book : {"books/a", "books/b", "books/c"}) dir.Pages(book, 1);
  struct Row {
    std::vector<std::string> options;
    std::string line;
  };
  // The rows depend on their order: the first leaves bookinfo.dat in books/a, the second finds it
  // complete and counts 0, and the third, without --bookinfo, does not mention such files.
  const Row rows[] = {
      {{"--bookinfo"},
       "Cancelled before the catalog was written; 1 bookinfo.dat file created or updated, "
       "each complete\n"},
      // Rewritten, the first book's file holds its bytes already.
      {{"--bookinfo"},
       "Cancelled before the catalog was written; 0 bookinfo.dat files created or updated, "
       "each complete\n"},
      {{}, "Cancelled before the catalog was written\n"},
  };
  for (const Row& row : rows) {
    // One job keeps the walk in order, so that exactly one book is done when the second asking
    // comes.
    std::vector<std::string> args = {"generate", "--jobs", "1", "--output", dir / "out.dat"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(dir / "books");
    int asked = 0;
    // Pressed after the first book.
    const Result result = RunCli(args, {.interrupted = [&] { return ++asked == 2; }});
    EXPECT_EQ(result.code, kExitNotice);
    EXPECT_EQ(result.err, row.line);
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "out.dat")));
  }
}

TEST_F(CliTest, HelpAndVersion) {
  EXPECT_EQ(RunCli({"--version"}).out, "shelvix-cli " SHELVIX_VERSION "\n");
  // generate alone is a usage error; with --help it needs no book directory and succeeds.
  const Result help = RunCli({"generate", "--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_TRUE(help.out.starts_with("Usage: shelvix-cli"));
  // The place the catalog goes to by default, as it is for this run.
  EXPECT_NE(help.out.find("the catalog goes to\n  " + DefaultCatalogDirectory() + "\n"),
            std::string::npos)
      << help.out;
}

// A stream whose every write fails; a caller may have made it throw.
class FailingBuffer : public std::streambuf {
 protected:
  // Single characters come through here and strings through xsputn; both report failure, so the
  // stream sets badbit whichever way it writes.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Cli, AFailureThatIsNoErrorOfOursIsShownAsAnErrorToo) {
  FailingBuffer failing;
  std::ostream out(&failing);
  // With this mask a failed write throws std::ios_base::failure out of the code that writes, where
  // by default it would only set a flag.
  out.exceptions(std::ios::badbit);
  std::string message;
  // The text of that exception differs between standard libraries, so a trial write fetches it for
  // the comparison below.
  try {
    out << "x";
  } catch (const std::exception& failure) {
    message = failure.what();
  }
  ASSERT_FALSE(message.empty());
  // Takes off the badbit of the trial write, so that Run meets the failure at a write of its own.
  out.clear();
  std::ostringstream err;
  // Called directly, because the output stream has to be this one. The exception must not leave
  // Run: it becomes the error box text and kExitError.
  EXPECT_EQ(cli::Run({"--version"}, out, err), kExitError);
  EXPECT_EQ(err.str(), FormatErrorBoxText(message) + "\n");
}

TEST_F(CliTest, ProgressOnlyOnATerminal) {
  dir.Pages("books/A", 1);
  EXPECT_EQ(RunCli({"generate", dir / "books"}, {.errorIsTerminal = false}).err, "");
  EXPECT_NE(RunCli({"generate", dir / "books"}, {.errorIsTerminal = true})
                .err.find("0 books, 1 folder: "),
            std::string::npos);
  EXPECT_EQ(RunCli({"generate", "--quiet", dir / "books"}, {.errorIsTerminal = true}).err, "");
  // A console without escape codes has its line cleared by blanks.
  const std::string blanked =
      RunCli({"generate", dir / "books"}, {.errorIsTerminal = true, .clearsLineByEscape = false})
          .err;
  EXPECT_NE(blanked.find("0 books, 1 folder: "), std::string::npos);
  // No escape character may appear; the line is overwritten with blanks and the carriage return
  // puts the cursor back at its start.
  EXPECT_EQ(blanked.find('\033'), std::string::npos);
  EXPECT_TRUE(blanked.ends_with(" \r")) << blanked;
}

}  // namespace
}  // namespace shelvix::cli
