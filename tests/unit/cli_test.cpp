// shelvix-cli run in-process: output streams and exit codes.

#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "library/message_texts.h"
#include "platform/error.h"
#include "support/default_catalog.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix::cli {
namespace {

using test::FsPath;
using test::ReadBytes;
using test::TempDir;

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result RunCli(std::vector<std::string> args, Terminal terminal = {}) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = Run(args, out, err, terminal);
  return {code, out.str(), err.str()};
}

class CliTest : public testing::Test {
 protected:
  TempDir dir;
  test::DefaultCatalog defaultCatalog{dir};
};

TEST_F(CliTest, GenerateChangesNothingButTheCatalogUnlessAsked) {
  dir.Pages("books/A", 3);
  const Result result = RunCli({"generate", dir / "books"});
  EXPECT_EQ(result.code, kExitOk);
  EXPECT_EQ(result.out,
            "书目整理完成！\n1 books, 3 pages, catalog " + defaultCatalog.path() + "\n");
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
  EXPECT_EQ(result.err, "Cannot create file \"" + (dir / "no/such/out.dat") + "\". " +
                            SystemErrorText(test::kFolderNotFound) + ".\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(CliTest, UsageErrors) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{},
        {"frobnicate"},
        {"generate"},
        {"generate", "--nope", "x"},
        {"generate", "a", "b"},
        {"generate", "--output"},
        {"generate", "--output", "f", "--catalog-in-book-dir", "x"}}) {
    const Result result = RunCli(args);
    EXPECT_EQ(result.code, kExitUsage) << testing::PrintToString(args);
    EXPECT_NE(result.err.find("Usage: shelvix-cli"), std::string::npos);
  }
}

TEST_F(CliTest, HelpAndVersion) {
  EXPECT_EQ(RunCli({"--version"}).out, "shelvix-cli 1.3.0\n");
  const Result help = RunCli({"generate", "--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_TRUE(help.out.starts_with("Usage: shelvix-cli"));
}

// A stream whose every write fails; a caller may have made it throw.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(Cli, AFailureThatIsNoErrorOfOursIsShownAsAnErrorToo) {
  FailingBuffer failing;
  std::ostream out(&failing);
  out.exceptions(std::ios::badbit);
  std::string message;
  try {
    out << "x";
  } catch (const std::exception& failure) {
    message = failure.what();
  }
  ASSERT_FALSE(message.empty());
  out.clear();
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"--version"}, out, err), kExitError);
  EXPECT_EQ(err.str(), FormatErrorBoxText(message) + "\n");
}

TEST_F(CliTest, ProgressOnlyOnATerminal) {
  dir.Pages("books/A", 1);
  EXPECT_EQ(RunCli({"generate", dir / "books"}, {.errorIsTerminal = false}).err, "");
  EXPECT_NE(RunCli({"generate", dir / "books"}, {.errorIsTerminal = true}).err.find("1 folders"),
            std::string::npos);
  EXPECT_EQ(RunCli({"generate", "--quiet", dir / "books"}, {.errorIsTerminal = true}).err, "");
  // A console without escape codes has its line cleared by blanks.
  const std::string blanked =
      RunCli({"generate", dir / "books"}, {.errorIsTerminal = true, .clearsLineByEscape = false})
          .err;
  EXPECT_NE(blanked.find("1 folders"), std::string::npos);
  EXPECT_EQ(blanked.find('\033'), std::string::npos);
  EXPECT_TRUE(blanked.ends_with(" \r")) << blanked;
}

}  // namespace
}  // namespace shelvix::cli
