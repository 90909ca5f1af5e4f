// shelvix-cli.exe as a Windows user runs it: Chinese names on its command
// line, its catalog in code page 936 with Windows paths, its output as
// UTF-8, and the reader found through the registry. Run under Wine in CI.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/line_file.h"
#include "platform/fs.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;

// Runs the program beside the tests; cmd.exe drops the outer quotes.
int RunCli(const std::string& arguments, const std::string& output) {
  const std::string program = platform::ProgramDirectory() + "shelvix-cli.exe";
  return test::RunShell("\"\"" + program + "\" " + arguments + " >\"" + output + "\" 2>&1\"");
}

// The lines sorted: Windows lists a folder in the file system's order.
StringList SortedLines(const std::string& bytes) {
  StringList lines = SplitLines(bytes);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(CliProgram, GenerateWritesTheCatalogOfChineseNamesInCodePage936) {
  TempDir dir;
  dir.Pages("书库/第一本", 2);
  dir.Pages("书库/丛书/第二本", 1);
  const std::string books = dir / "书库";
  ASSERT_EQ(RunCli("generate --catalog-in-book-dir \"" + books + "\"", dir / "out.txt"), 0)
      << ReadBytes(dir / "out.txt");
  const std::string catalog = ReadBytes(dir / "书库/bkList.dat");
  EXPECT_EQ(SortedLines(catalog),
            SortedLines(Gbk("第一本|" + (dir / "书库/第一本") + "|2||0||\r\n" + "第二本|" +
                            (dir / "书库/丛书/第二本") + "|1||0||\r\n")));
  EXPECT_TRUE(catalog.ends_with("\r\n"));
  EXPECT_EQ(ReadBytes(dir / "out.txt"),
            "书目整理完成！\n2 books, 3 pages, catalog " + (dir / "书库/bkList.dat") + "\n");
}

TEST(CliProgram, TheReaderIsFoundThroughTheRegistryAndRegistered) {
  TempDir dir;
  dir.Pages("books/中文", 1);
  dir.Write("阅读器/local/liblist.dat", Gbk("本地图书馆|\\本地\\||||\r\n"));
  const std::string reader = dir / "阅读器";
  // The reader is a 32-bit program: it records itself in the 32-bit view.
  ASSERT_EQ(
      test::RunShell("reg add \"HKLM\\Software\\SuperStar\\SSReader\" /v Path /t REG_SZ /d \"" +
                     reader + "\" /f /reg:32 >NUL"),
      0);
  EXPECT_EQ(RunCli("reader-path", dir / "path.txt"), 0);
  EXPECT_EQ(ReadBytes(dir / "path.txt"), reader + "\n");

  EXPECT_EQ(RunCli("generate --catalog-in-book-dir --add-to-reader \"" + (dir / "books") + "\"",
                   dir / "out.txt"),
            0)
      << ReadBytes(dir / "out.txt");
  test::RunShell("reg delete \"HKLM\\Software\\SuperStar\\SSReader\" /f /reg:32 >NUL");
  EXPECT_EQ(ReadBytes(dir / "阅读器/local/书目整理/bkList.dat"),
            ReadBytes(dir / "books/bkList.dat"));
  EXPECT_EQ(ReadBytes(dir / "阅读器/local/liblist.dat"),
            Gbk("本地图书馆|\\本地\\||||\r\n书目整理|\\书目整理\\||||\r\n"));
}

}  // namespace
}  // namespace shelvix
