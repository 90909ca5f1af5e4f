// shelvix-cli's reader commands, run in-process against a Wine prefix made
// in code.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace shelvix::cli {
namespace {

#ifndef _WIN32

using test::Gbk;
using test::ReadBytes;
using test::TempDir;
using test::WinePrefix;

using test::RunCli;
using Result = test::CliResult;

// The reader installed as C:\Program Files\SSReader with a local library,
// and books on the prefix's drive D:.
class ReaderCli : public testing::Test {
 protected:
  // Builds the whole scene before each test: a registry recording the reader's path, the reader's
  // library list and two books. The commands are given no prefix, so they must find this one by
  // themselves.
  ReaderCli() : wine(dir) {
    // The raw string keeps both backslashes of each pair, because a registry file escapes a
    // backslash by doubling it.
    wine.WriteSystemReg(WinePrefix::SystemRegWithReader(R"("Path"="C:\\Program Files\\SSReader")"));
    reader = wine.DriveC() + "/Program Files/SSReader";
    // The list is built to catch careless rewriting. "书目整理2" only begins with the registered
    // library's name, the line to be replaced stands in the middle, and the last line has no line
    // end.
    dir.Write("wine/drive_c/Program Files/SSReader/local/liblist.dat",
              Gbk("本地|\\本地\\|1|2|3|4\r\n书目整理2|\\x\\||||\r\n书目整理|\\书目整理\\||||\r\nZ|"
                  "\\z\\||||"));
    // The page counts differ so that each record can be told apart by its third field: 3 for this
    // book, 1 for "B".
    dir.Pages("data/books/甲", 3);
    dir.Pages("data/books/B", 1);
    dir.MakeDirs("out");
  }
  std::string Local(std::string_view name) const { return reader + "/local/" + std::string(name); }

  // Must stay declared before wine, which is constructed from it; members are initialized in
  // declaration order and destroyed in reverse.
  TempDir dir;
  WinePrefix wine;
  std::string reader;
};

// Takes one command through three registry states: a string value gives the path, a missing value
// gives a notice code with empty output, and a value of another type gives an error.
TEST_F(ReaderCli, ReaderPathPrintsTheNativeInstallationDirectory) {
  const Result found = RunCli({"reader-path"});
  EXPECT_EQ(found.code, kExitOk);
  EXPECT_EQ(found.out, reader + "\n");

  // The key is still there but holds no "Path", which counts as no reader found rather than as a
  // failure.
  wine.WriteSystemReg(WinePrefix::SystemRegWithReader(R"("Other"="x")"));
  const Result none = RunCli({"reader-path"});
  EXPECT_EQ(none.code, kExitNotice);
  EXPECT_EQ(none.out, "");

  wine.WriteSystemReg(WinePrefix::SystemRegWithReader("\"Path\"=dword:00000001"));
  const Result wrongType = RunCli({"reader-path"});
  EXPECT_EQ(wrongType.code, kExitError);
  EXPECT_EQ(wrongType.err, "Invalid data type for 'Path'\n");
}

// The second run starts from the files the first one left, so appended records or a repeated
// library line would show up in the byte comparisons.
TEST_F(ReaderCli, GenerateAddToReaderTwiceLeavesExactFiles) {
  const std::string catalog = dir / "out/bkList.dat";
  for (int run = 0; run < 2; ++run) {
    const Result result =
        RunCli({"generate", "--add-to-reader", "--output", catalog, dir / "data/books"});
    EXPECT_EQ(result.code, kExitOk) << result.err;
    // Only the first line of the output is compared, so the text after it may change without
    // breaking this test.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "书目整理完成！");
  }
  // The books lie on the prefix's drive D:.
  const std::string records = Gbk("B|D:\\books\\B|1||0||\r\n甲|D:\\books\\甲|3||0||\r\n");
  // "B" comes first although the fixture made "甲" first: the records do not follow the order of
  // creation.
  EXPECT_EQ(ReadBytes(catalog), records);
  EXPECT_EQ(ReadBytes(Local("书目整理/bkList.dat")), records);
  EXPECT_EQ(ReadBytes(Local("书目整理/bktree.dat")), Gbk("书目整理||bklist.dat||||\r\n"));
  EXPECT_EQ(ReadBytes(Local("书目整理/name.lib")),
            Gbk("[Fields]\r\ntree=category|treefilename|listfilename|localtreetime|"
                "remotetreetime|locallisttime|remotelisttime\r\n"
                "list=bookname|url|pages|author|ssnumber|publicdate\r\n"));
  // Traced from the fixture's list: the old "书目整理" line is taken out of third place and written
  // again at the end, "书目整理2" keeps its bytes, and "Z" gains the line end it lacked, without which
  // the new line would run into it.
  EXPECT_EQ(ReadBytes(Local("liblist.dat")),
            Gbk("本地|\\本地\\|1|2|3|4\r\n书目整理2|\\x\\||||\r\nZ|\\z\\||||\r\n"
                "书目整理|\\书目整理\\||||\r\n"));
}

TEST_F(ReaderCli, ARegistrationNoticeGoesToStandardErrorAndGivesExitOne) {
  // The explicit --reader wins over the installation the registry records, which does have a local
  // library and would give no notice.
  const Result result = RunCli({"generate", "--add-to-reader", "--reader", dir / "nowhere",
                                "--output", dir / "out/bkList.dat", dir / "data/books"});
  EXPECT_EQ(result.code, kExitNotice);
  // The slash operator binds tighter than plus, so the path is joined first and the texts are then
  // added around it.
  EXPECT_EQ(result.err, "目录：" + dir / "nowhere/local" + "不存在！\n");
  // The command still completes, as the window does.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "书目整理完成！");
  // A reader outside any prefix sees the books through drive Z:.
  EXPECT_NE(ReadBytes(dir / "out/bkList.dat").find(Gbk("|Z:\\")), std::string::npos);
}

// The same command runs twice against an unreadable value, and only --add-to-reader differs, so
// the failure can come only from looking up the reader.
TEST_F(ReaderCli, GenerateWithoutAddToReaderIgnoresABrokenRegistryValue) {
  wine.WriteSystemReg(WinePrefix::SystemRegWithReader("\"Path\"=hex:00"));
  EXPECT_EQ(RunCli({"generate", "--output", dir / "out/bkList.dat", dir / "data/books"}).code,
            kExitOk);
  const Result registering = RunCli(
      {"generate", "--add-to-reader", "--output", dir / "out/bkList.dat", dir / "data/books"});
  EXPECT_EQ(registering.code, kExitError);
  EXPECT_EQ(registering.err, "Invalid data type for 'Path'\n");
}

TEST_F(ReaderCli, RegisterCopiesAnExistingCatalog) {
  const std::string catalog = dir.Write("old/bkList.dat", Gbk("旧|D:\\旧|1||0||\r\n"));
  // Without --reader the library is the one the registry records; the later calls name theirs.
  const Result result = RunCli({"register", catalog});
  EXPECT_EQ(result.code, kExitOk) << result.err;
  EXPECT_EQ(ReadBytes(Local("书目整理/bkList.dat")), ReadBytes(catalog));

  const Result missing = RunCli({"register", "--reader", reader, dir / "old/none.dat"});
  EXPECT_EQ(missing.code, kExitError);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(missing.err.rfind("Cannot open file \"" + dir / "old/none.dat" + "\"", 0), 0u)
      << missing.err;

  // The directory ends in a slash here, yet the notice below must show a single one before
  // "local".
  const Result noLibrary = RunCli({"register", "--reader", dir / "nowhere/", catalog});
  EXPECT_EQ(noLibrary.code, kExitNotice);
  EXPECT_EQ(noLibrary.err, "目录：" + dir / "nowhere/local" + "不存在！\n");
}

// All three commands that look up the recorded reader must stop with the same notice and print
// nothing to standard output.
TEST_F(ReaderCli, AReaderOnADriveThePrefixDoesNotMapIsToldAndNothingIsWritten) {
  wine.WriteSystemReg(WinePrefix::SystemRegWithReader(R"("Path"="E:\\SSReader")"));
  const std::string told = "阅读器所在的驱动器E:在Wine中没有映射\n";
  const std::string catalog = dir.Write("old/bkList.dat", Gbk("旧|D:\\旧|1||0||\r\n"));
  const Result path = RunCli({"reader-path"});
  const Result generate =
      RunCli({"generate", "--add-to-reader", "--output", dir / "out/new.dat", dir / "data/books"});
  const Result registration = RunCli({"register", catalog});
  for (const Result& result : {path, generate, registration}) {
    EXPECT_EQ(result.code, kExitNotice);
    EXPECT_EQ(result.err, told);
    EXPECT_EQ(result.out, "");
  }
  // The output path lies outside the reader and could have been written, so its absence shows that
  // the drive is checked before the catalog is generated.
  EXPECT_FALSE(std::filesystem::exists(dir / "out/new.dat"));
  // A reader given by --reader needs no recorded one.
  EXPECT_EQ(RunCli({"register", "--reader", reader, catalog}).code, kExitOk);
}

// The book directory is the reader's own category folder, whose catalog is
// spelt as the category line names it: that file is rewritten, and stays
// the only one.
TEST_F(ReaderCli, TheCategoryFolderAsBookDirectoryKeepsOneCatalog) {
  dir.Write("wine/drive_c/Program Files/SSReader/local/书目整理/bklist.dat", "Stale|x|1||0||\r\n");
  dir.Pages("wine/drive_c/Program Files/SSReader/local/书目整理/Bk", 1);
  // With these options the generated catalog and the registered copy are one file, so registration
  // has its own target as its source.
  const Result result = RunCli({"generate", "--catalog-in-book-dir", "--add-to-reader", "--reader",
                                reader, Local("书目整理")});
  EXPECT_EQ(result.code, kExitOk) << result.err;
  // A catalog written under the usual spelling "bkList.dat" would appear here as a fifth name.
  EXPECT_EQ(test::FileNames(Local("书目整理")),
            (StringList{"Bk", "bklist.dat", "bktree.dat", "name.lib"}));
  // The stale record is gone, and the book is named through drive C:, since its folder lies inside
  // that drive.
  EXPECT_EQ(ReadBytes(Local("书目整理/bklist.dat")),
            Gbk("Bk|C:\\Program Files\\SSReader\\local\\书目整理\\Bk|1||0||\r\n"));
}

TEST_F(ReaderCli, WrongUsageIsExit64) {
  // Covers a missing catalog, an option without its value, one catalog too many, an unknown option
  // and an argument where none is taken.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"register"},
                                             {"register", "--reader"},
                                             {"register", "a", "b"},
                                             {"register", "--bogus", "a"},
                                             {"reader-path", "x"},
                                             {"generate", "--reader"}}) {
    EXPECT_EQ(RunCli(args).code, kExitUsage) << args[0] << " " << args.size();
  }
}

#else
SHELVIX_WINE_PREFIX_CASES_SKIPPED_ON_WINDOWS(ReaderCli)
#endif

}  // namespace
}  // namespace shelvix::cli
