// The Windows build on its own platform: the registry's two views, names
// matched without regard to case, drive roots, and attributes that refuse a
// save. Run under Wine in CI; the registry edits go through reg.exe.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "catalog/scan.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "support/environment.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix::platform {
namespace {

using test::TempDir;

void RunCommand(const std::string& command) {
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Each test writes a key of its own, as CTest runs them side by side.
void AddValue(const std::string& key, const std::string& type, const std::string& data,
              const std::string& view) {
  RunCommand("reg add \"HKLM\\" + key + "\" /v Path /t " + type + " /d \"" + data +
             "\" /f /reg:" + view + " >NUL");
}

TEST(WindowsRegistry, ThirtyTwoBitViewComesFirstThenSixtyFour) {
  const std::string both = "Software\\ShelvixTest\\Both";
  AddValue(both, "REG_SZ", "C:\\x86\\SSReader", "32");
  AddValue(both, "REG_SZ", "C:\\x64\\SSReader", "64");
  EXPECT_EQ(ReadMachineString("\\" + both, "Path"), "C:\\x86\\SSReader");

  const std::string only64 = "Software\\ShelvixTest\\Only64";
  AddValue(only64, "REG_EXPAND_SZ", "C:\\Reader64\\SSReader", "64");
  EXPECT_EQ(ReadMachineString("\\SOFTWARE\\SHELVIXTEST\\ONLY64", "path"), "C:\\Reader64\\SSReader");

  EXPECT_EQ(ReadMachineString("\\Software\\ShelvixTest\\Missing", "Path"), std::nullopt);
  EXPECT_EQ(ReadMachineString("\\" + both, "NoSuchValue"), std::nullopt);
}

TEST(WindowsRegistry, AValueThatIsNoStringIsAnError) {
  const std::string key = "Software\\ShelvixTest\\Number";
  AddValue(key, "REG_DWORD", "7", "32");
  try {
    ReadMachineString("\\" + key, "Path");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Invalid data type for 'Path'");
  }
}

// An installed copy in Program Files, where an ordinary user can create
// nothing, keeps the catalog in the user's local application data; a copy
// unzipped into a folder of the user's keeps it beside the program. Asking
// makes no folder.
TEST(WindowsFileSystem, TheCatalogIsBesideTheProgramOnlyWhereThatIsWritable) {
  EXPECT_EQ(DefaultCatalogDirectory(), ProgramDirectory());

  TempDir dir;
  const test::ScopedEnvironment local("LOCALAPPDATA", dir / "local");
  ArmFault({.kind = FileOperation::kCreate, .error = test::kAccessDenied});
  const std::string directory = DefaultCatalogDirectory();
  DisarmFault();
  EXPECT_EQ(directory, (dir / "local") + "\\Shelvix\\");
  EXPECT_EQ(DataDirectory("Shelvix"), directory);
  EXPECT_FALSE(std::filesystem::exists(test::FsPath(dir / "local")));
  // The program's directory was only tried.
  const auto log = FileOperationLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].path.starts_with(ProgramDirectory()));
  for (const auto& entry : std::filesystem::directory_iterator(test::FsPath(ProgramDirectory()))) {
    EXPECT_FALSE(test::Utf8Path(entry.path().filename()).starts_with(".shelvix-probe"));
  }
}

TEST(WindowsFileSystem, NamesDifferingInCaseAreOneFile) {
  TempDir dir;
  dir.Write("lib/bklist.dat", "old\r\n");
  const std::string folder = dir / "lib";
  EXPECT_TRUE(FileExists(JoinPath(folder, "BKLIST.DAT")));
  SaveLines({"新"}, JoinPath(folder, "bkList.dat"));
  EXPECT_EQ(test::FileNames(folder).size(), 1u);
  EXPECT_EQ(LoadLines(JoinPath(folder, "bklist.dat")), StringList{"新"});
}

TEST(WindowsFileSystem, PageFilesCountInAnyCase) {
  TempDir dir;
  for (const char* page : {"0001.PDG", "0002.pdg", "0003.Pdg", "1004.pdg"}) {
    dir.Write(std::string("books/Book/") + page, "");
  }
  StringList records;
  ScanOptions options;
  const std::string books = StripTrailingSeparator(AbsolutePath(dir / "books"));
  ScanBookFolders(books, options, records);
  EXPECT_EQ(records, StringList{"Book|" + JoinPath(books, "Book") + "|3||0||"});
}

TEST(WindowsFileSystem, ADriveRootLosesItsSeparatorAndListsTheRoot) {
  EXPECT_EQ(StripTrailingSeparator("C:\\"), "C:");
  EXPECT_EQ(JoinPath(StripTrailingSeparator("C:\\"), "windows"), "C:\\windows");
  EXPECT_EQ(AbsolutePath("C:\\"), "C:\\");
  const std::optional<DirListing> root = ReadDirectory("C:");
  ASSERT_TRUE(root);
  bool sawWindows = false;
  for (const DirEntry& entry : root->entries)
    sawWindows |= entry.isDirectory && entry.name == "windows";
  EXPECT_TRUE(sawWindows);
  EXPECT_EQ(ReadDirectory("C:")->identity, ReadDirectory("C:\\")->identity);
}

TEST(WindowsFileSystem, HiddenSystemAndReadOnlyTargetsRefuseTheSave) {
  TempDir dir;
  for (const char* attribute : {"+h", "+s", "+r"}) {
    const std::string path = dir.Write(std::string("target") + attribute + ".dat", "keep\r\n");
    RunCommand(std::string("attrib ") + attribute + " \"" + path + "\"");
    try {
      SaveLines({"new"}, path);
      ADD_FAILURE() << attribute << ": no error";
    } catch (const Error& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("Cannot create file \"")) << error.what();
    }
    RunCommand(std::string("attrib -h -s -r \"") + path + "\"");
    EXPECT_EQ(test::ReadBytes(path), "keep\r\n") << attribute;
  }
}

}  // namespace
}  // namespace shelvix::platform
