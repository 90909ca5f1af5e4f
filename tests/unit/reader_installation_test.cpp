// Finding the reader through the registry of the Wine prefix.

#include "reader/reader_installation.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/error.h"
#include "platform/registry.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace shelvix {
namespace {

#ifndef _WIN32

using test::TempDir;
using test::WinePrefix;

// Four backslashes in the source make two in the string, which is how a registry file writes one.
// This key lacks the Wow6432Node part, so it stands for a prefix without a separate 32-bit view.
constexpr std::string_view kPlainKey = "Software\\\\SuperStar\\\\SSReader";

// Each row replaces the registry of one and the same prefix, so the path has to be read afresh on
// every call; a remembered result would fail the next row.
TEST(GetReaderPath, IsTheRecordedPathAsANativePath) {
  TempDir dir;
  WinePrefix wine(dir);
  // This folder lets the row recorded in lower case come back as "Program Files/SSReader", the
  // spelling on disk. The test makes no such folder on drive D:, whose row expects the path just
  // as recorded.
  dir.MakeDirs("wine/drive_c/Program Files/SSReader");
  const struct {
    const char* name;
    std::string systemReg;
    std::string expected;
  } cases[] = {
      {"32-bit view of a 64-bit prefix",
       WinePrefix::SystemRegWithReader(R"("Path"="C:\\Program Files\\SSReader")"),
       wine.DriveC() + "/Program Files/SSReader"},
      {"32-bit prefix",
       WinePrefix::SystemRegWithReader(R"("Path"="c:\\program files\\ssreader")", kPlainKey),
       wine.DriveC() + "/Program Files/SSReader"},
      {"trailing backslash stays",
       WinePrefix::SystemRegWithReader(R"("Path"="C:\\Program Files\\SSReader\\")"),
       wine.DriveC() + "/Program Files/SSReader/"},
      {"expand string", WinePrefix::SystemRegWithReader(R"("Path"=str(2):"D:\\SSReader")"),
       wine.DriveD() + "/SSReader"},
      {"key names in any case",
       WinePrefix::SystemRegWithReader(R"("path"="C:\\Program Files\\SSReader")",
                                       "SOFTWARE\\\\WOW6432NODE\\\\superstar\\\\ssreader"),
       wine.DriveC() + "/Program Files/SSReader"},
      {"empty value", WinePrefix::SystemRegWithReader(R"("Path"="")"), ""},
      {"no value", WinePrefix::SystemRegWithReader(R"("Other"="C:\\x")"), ""},
      {"no key", WinePrefix::SystemRegWithReader(R"("Path"="C:\\x")", "Software\\\\Other"), ""},
  };
  for (const auto& c : cases) {
    wine.WriteSystemReg(c.systemReg);
    EXPECT_EQ(GetReaderPath(), c.expected) << c.name;
  }
}

// Checks both lookups together: FindRecordedReader gives a path or the reason there is none, while
// GetReaderPath gives the path alone.
TEST(FindRecordedReader, APathOnADriveThePrefixDoesNotMapIsToldNotGuessed) {
  TempDir dir;
  WinePrefix wine(dir);
  dir.MakeDirs("wine/drive_c/SSReader");
  // The recorded text goes between the quotes of a registry line as it stands, so its backslashes
  // are already doubled. The drive letter is reported in upper case: "e:" is told as "E:".
  const struct {
    const char* recorded;
    std::string path;
    std::string problem;
  } cases[] = {
      {R"(e:\\SSReader)", "", "阅读器所在的驱动器E:在Wine中没有映射"},
      {R"(Q:)", "", "阅读器所在的驱动器Q:在Wine中没有映射"},
      {R"(C:\\SSReader)", wine.DriveC() + "/SSReader", ""},
      {R"(\\SSReader)", "/SSReader", ""},  // no drive: the current one
  };
  for (const auto& c : cases) {
    wine.WriteSystemReg(
        WinePrefix::SystemRegWithReader("\"Path\"=\"" + std::string(c.recorded) + "\""));
    const RecordedReader reader = FindRecordedReader();
    EXPECT_EQ(reader.path, c.path) << c.recorded;
    EXPECT_EQ(reader.problem, c.problem) << c.recorded;
    // For an unmapped drive this is empty, just as when nothing is recorded; only the problem text
    // above tells the two apart.
    EXPECT_EQ(GetReaderPath(), c.path) << c.recorded;
  }
}

TEST(GetReaderPath, ReadsThe32BitViewFirst) {
  TempDir dir;
  WinePrefix wine(dir);
  // Both keys go into one file with the 32-bit one last, so a lookup that took the first match in
  // the file would return "Plain".
  wine.WriteSystemReg(
      WinePrefix::SystemRegWithReader(R"("Path"="C:\\Plain")", kPlainKey) +
      "[Software\\\\Wow6432Node\\\\SuperStar\\\\SSReader] 1\n\"Path\"=\"C:\\\\Wow\"\n");
  EXPECT_EQ(GetReaderPath(), wine.DriveC() + "/Wow");
  // A 32-bit key without the value falls back to the 64-bit one.
  wine.WriteSystemReg(WinePrefix::SystemRegWithReader(R"("Path"="C:\\Plain")", kPlainKey) +
                      "[Software\\\\Wow6432Node\\\\SuperStar\\\\SSReader] 1\n\"Other\"=\"x\"\n");
  EXPECT_EQ(GetReaderPath(), wine.DriveC() + "/Plain");
}

TEST(GetReaderPath, AValueThatIsNoStringIsAnError) {
  TempDir dir;
  WinePrefix wine(dir);
  // A number, raw bytes and a list of strings are all refused, whereas the expandable string
  // str(2) is accepted in the table test above.
  for (const char* line :
       {"\"Path\"=dword:00000001", "\"Path\"=hex:43,3a", "\"Path\"=str(7):\"C:\\\\x\\0\""}) {
    wine.WriteSystemReg(WinePrefix::SystemRegWithReader(line));
    try {
      GetReaderPath();
      // Reached only if nothing was thrown. It records the failure without ending the test, so the
      // remaining lines are still tried.
      ADD_FAILURE() << line << " was taken as a string";
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "Invalid data type for 'Path'") << line;
    }
  }
}

// Goes through the ways a registry can be absent, each giving an empty path and no error, and ends
// with the default prefix under the home directory.
TEST(GetReaderPath, IsEmptyWithoutAPrefixOrItsRegistry) {
  TempDir dir;
  {
    // The inner block ends this object before the test changes WINEPREFIX itself, so its
    // destructor cannot run in the middle of the later steps.
    WinePrefix wine(dir);  // no system.reg written
    EXPECT_EQ(GetReaderPath(), "");
  }
  ::setenv("WINEPREFIX", (dir / "missing").c_str(), 1);
  EXPECT_EQ(GetReaderPath(), "");
  // Without $WINEPREFIX the prefix is ~/.wine.
  ::unsetenv("WINEPREFIX");
  const char* home = std::getenv("HOME");
  // Copied into a string at once, because the setenv call that follows may invalidate the pointer
  // from getenv.
  const std::string oldHome = home ? home : "";
  ::setenv("HOME", dir.MakeDirs("home").c_str(), 1);
  // The folder has to exist before the drive link can be made in it. The link "z:" to the root is
  // what turns the recorded "Z:\opt\SSReader" into "/opt/SSReader".
  dir.MakeDirs("home/.wine/dosdevices");
  std::filesystem::create_directory_symlink("/", dir / "home/.wine/dosdevices/z:");
  dir.Write("home/.wine/system.reg",
            WinePrefix::SystemRegWithReader(R"("Path"="Z:\\opt\\SSReader")"));
  EXPECT_EQ(GetReaderPath(), "/opt/SSReader");
  ::setenv("HOME", oldHome.c_str(), 1);
}

#else
SHELVIX_WINE_PREFIX_CASES_SKIPPED_ON_WINDOWS(GetReaderPath)
#endif

}  // namespace
}  // namespace shelvix
