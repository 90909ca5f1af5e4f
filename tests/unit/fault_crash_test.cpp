// Kills a registration before each of its file operations in turn (the
// process ends at once, as under kill -9) and checks that every file is old
// or new, and that the next run completes as if nothing had happened,
// whatever stale temporary file the killed one left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "library/line_file.h"
#include "platform/atomic_save.h"
#include "platform/fault_injection.h"
#include "reader/registration.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

class NoNotices : public MessageBoxes {
 public:
  void ShowNotice(const std::string& text) override { ADD_FAILURE() << text; }
  void ShowErrorBox(const std::string&) override {}
};

const StringList kFiles = {"reader/local/书目整理/bkList.dat", "reader/local/书目整理/name.lib",
                           "reader/local/书目整理/bktree.dat", "reader/local/liblist.dat"};

void SetUpLibrary(const TempDir& dir) {
  dir.Write("reader/local/liblist.dat", Gbk("本地图书馆|\\本馆\\||||\r\n书目整理|\\书目整理\\||||\r\n"));
  dir.Write("reader/local/书目整理/bkList.dat", Gbk("旧书|D:\\旧书|3||0||\r\n"));
  dir.Write("catalog.dat", Gbk("新书|/books/新书|250||0||\r\n"));
}

void Register(const TempDir& dir) {
  NoNotices messages;
  AddToReader(dir / "reader", dir / "catalog.dat", messages);
}

std::vector<std::optional<std::string>> Contents(const TempDir& dir) {
  std::vector<std::optional<std::string>> contents;
  for (const std::string& file : kFiles) {
    contents.push_back(fs::exists(dir / file) ? std::optional(ReadBytes(dir / file)) : std::nullopt);
  }
  return contents;
}

int OperationsOfARegistration() {
  TempDir dir;
  SetUpLibrary(dir);
  platform::ArmFault({.nth = 1 << 30});
  Register(dir);
  platform::DisarmFault();
  return static_cast<int>(platform::FileOperationLog().size());
}

TEST(FaultCrash, AKilledRegistrationLeavesOldOrNewFilesAndTheNextRunCompletes) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child works in this test's folder
  const int operations = OperationsOfARegistration();
  ASSERT_GT(operations, 10);
  for (int k = 1; k <= operations; ++k) {
    SCOPED_TRACE("killed before operation " + std::to_string(k));
    TempDir dir;
    SetUpLibrary(dir);
    const auto before = Contents(dir);
    Register(dir);
    const auto after = Contents(dir);
    fs::remove_all(dir / "reader");
    SetUpLibrary(dir);

    EXPECT_EXIT(
        {
          platform::ArmFault({.nth = k, .crash = true});
          Register(dir);
        },
        testing::ExitedWithCode(137), "");
    const auto killed = Contents(dir);
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      EXPECT_TRUE(killed[i] == before[i] || killed[i] == after[i]) << kFiles[i] << " is partial";
    }

    Register(dir);
    EXPECT_EQ(Contents(dir), after);
    // A temporary file the killed run left is never read as one of the files.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) EXPECT_TRUE(platform::IsTemporaryFileName(name)) << name;
    }
  }
}

}  // namespace
}  // namespace shelvix
