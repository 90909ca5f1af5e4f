// shelvix-cli check: its report lines, summary, CSV file and exit codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace shelvix::cli {
namespace {

using test::ReadBytes;
using test::TempDir;

using test::RunCli;
using Result = test::CliResult;

// Runs the check command in process over four small book folders and compares its output, error
// text, exit code and CSV file with literal expectations. SetUp gives the folders their planned
// findings: a gap in the page numbers of A, an empty page in B, and one SS number shared by C and
// D. The tests rely on these findings and their counts, so changing a folder there changes the
// expected texts in several tests.
class CheckCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("books/A/000001.pdg", "x");
    dir_.Write("books/A/000003.pdg", "x");
    dir_.Write("books/B/000001.pdg", "");
    dir_.Write("books/C/000001.pdg", "x");
    // 页数=1 agrees with the single page file, which keeps page-count at 0; only the shared number
    // 42 is to be found in C and D.
    dir_.Write("books/C/bookinfo.dat", test::Gbk("书名=丙\r\n页数=1\r\nSS号=42\r\n"));
    dir_.Write("books/D/000001.pdg", "x");
    dir_.Write("books/D/bookinfo.dat", test::Gbk("书名=丁\r\n页数=1\r\nSS号=42\r\n"));
  }
  // The path of `relative` in the temporary folder, as the report names it.
  std::string At(const std::string& relative) const { return dir_ / relative; }

  TempDir dir_;
};

TEST_F(CheckCommandTest, OneLinePerProblemThenTheSummaryOnStandardError) {
  const Result result = RunCli({"check", At("books")});
  EXPECT_EQ(result.code, kExitNotice);
  // A duplicate is reported from both sides, C naming D and D naming C, so one shared number
  // counts as 2 in the summary.
  EXPECT_EQ(result.out, "missing-pages\t" + At("books/A") + "\tmissing 2\n" + "empty-pages\t" +
                            At("books/B") + "\t1 empty page file: 000001.pdg\n" + "duplicate\t" +
                            At("books/C") + "\tsame SS number 42 as: " + At("books/D") + "\n" +
                            "duplicate\t" + At("books/D") +
                            "\tsame SS number 42 as: " + At("books/C") + "\n");
  EXPECT_EQ(result.err,
            "4 books checked: missing-pages 1, empty-pages 1, page-count 0, duplicate 2\n");
}

TEST_F(CheckCommandTest, NoSizesLooksForNoEmptyPage) {
  // B's page file is wrong only in its size, so its line goes; the gap in A shows in the file
  // names and stays.
  const Result result = RunCli({"check", "--no-sizes", "--jobs", "1", "--quiet", At("books")});
  EXPECT_EQ(result.out.find("empty-pages"), std::string::npos);
  EXPECT_NE(result.out.find("missing-pages"), std::string::npos);
}

TEST_F(CheckCommandTest, AgainstACatalogAndIntoACsvFile) {
  // The catalog gives D the number 7 although its bookinfo.dat says 42, and the expected duplicate
  // count is 0: the catalog's number is the one compared. E is listed without a folder, and B has
  // a folder without a record. A's 2 pages match its two files despite the gap.
  const std::string catalog =
      dir_.Write("cat.dat", test::Gbk("甲|" + At("books/A") + "|2||0||\r\n丙|" + At("books/C") +
                                      "|1||42||\r\n丁|" + At("books/D") + "|1||7||\r\n戊|" +
                                      At("books/E") + "|9||0||\r\n"));
  const Result result =
      RunCli({"check", "--catalog", catalog, "--csv", At("report.csv"), At("books")});
  EXPECT_EQ(result.code, kExitNotice);
  EXPECT_EQ(result.out, "missing-pages\t" + At("books/A") + "\tmissing 2\n" + "empty-pages\t" +
                            At("books/B") + "\t1 empty page file: 000001.pdg\n" + "book-gone\t" +
                            At("books/E") + "\tfolder not found\n" + "not-in-catalog\t" +
                            At("books/B") + "\tnot in the catalog\n");
  EXPECT_EQ(result.err,
            "4 books checked: missing-pages 1, empty-pages 1, page-count 0, duplicate 0, "
            "book-gone 1, not-in-catalog 1\n");
  // The file opens with the UTF-8 byte order mark. Titles come from the catalog, as 甲 for A; B has
  // no record and goes by its folder name.
  EXPECT_EQ(ReadBytes(At("report.csv")),
            "\xEF\xBB\xBF"
            "问题,书名,文件夹,详情\r\n"
            "缺页,甲," +
                At("books/A") + ",缺2\r\n" + "空页,B," + At("books/B") +
                ",1个空页文件：000001.pdg\r\n" + "书已不在,戊," + At("books/E") +
                ",文件夹不存在\r\n" + "未入书目,B," + At("books/B") + ",不在书目中\r\n");

  // A second report replaces the first, but never a file of another kind.
  EXPECT_EQ(RunCli({"check", "--csv", At("report.csv"), At("books")}).code, kExitNotice);
  const std::string before = ReadBytes(catalog);
  const Result refused = RunCli({"check", "--csv", catalog, At("books")});
  EXPECT_EQ(refused.code, kExitError);
  EXPECT_NE(refused.err.find("不是检查书目的CSV文件"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(catalog), before);
}

TEST_F(CheckCommandTest, ExitCodes) {
  TempDir clean;
  clean.Write("books/A/000001.pdg", "x");
  // Findings give kExitNotice, a folder or catalog that cannot be found kExitError, and a faulty
  // command line kExitUsage, which includes a folder given together with one inside it.
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"check", clean / "books"}, kExitOk},
      {{"check", At("books")}, kExitNotice},
      {{"check", At("nowhere")}, kExitError},
      {{"check", "--catalog", At("nowhere.dat"), At("books")}, kExitError},
      {{"check"}, kExitUsage},
      {{"check", "--sizes", At("books")}, kExitUsage},
      {{"check", "--jobs", "0", At("books")}, kExitUsage},
      {{"check", "--csv", "", At("books")}, kExitUsage},
      {{"check", At("books"), At("books/A")}, kExitUsage},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(c.args);
    EXPECT_EQ(result.code, c.code) << c.args.back() << "\n" << result.err;
  }
  const Result cleanRun = RunCli({"check", clean / "books"});
  EXPECT_EQ(cleanRun.out, "");
  EXPECT_EQ(cleanRun.err,
            "1 book checked: missing-pages 0, empty-pages 0, page-count 0, duplicate 0\n");
}

TEST_F(CheckCommandTest, CtrlCStopsItWithoutAReport) {
  Terminal terminal;
  // Answers yes at the first asking, so the run stops before it reports; the CSV file asked for
  // must not appear either.
  terminal.interrupted = [] { return true; };
  const Result result = RunCli({"check", "--csv", At("report.csv"), At("books")}, terminal);
  EXPECT_EQ(result.code, kExitNotice);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "Cancelled before the check was done; nothing is reported\n");
  EXPECT_FALSE(std::filesystem::exists(test::FsPath(At("report.csv"))));
}

}  // namespace
}  // namespace shelvix::cli
