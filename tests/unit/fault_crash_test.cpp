// Kills a registration before each of its file operations in turn (the
// process ends at once, as under kill -9) and checks that every file is old
// or new, and that the next run completes as if nothing had happened,
// whatever stale temporary file the killed one left behind.
//
// The killed registration runs in a child process: this program started
// again with kChildArgument, told through its environment which folder to
// work in (names there are UTF-8 on every platform) and before which
// operation to end. A child process rather than a fork, which Windows lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "backups/backup_list.h"
#include "formats/line_file.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "platform/temporary_files.h"
#include "reader/registration.h"
#include "support/data_home.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

constexpr std::string_view kChildArgument = "--killed-registration";
constexpr char kFolderVariable[] = "SHELVIX_KILLED_REGISTRATION_FOLDER";
constexpr char kOperationVariable[] = "SHELVIX_KILLED_REGISTRATION_AT";
// What a child that registered to the end, or failed, returns.
constexpr int kChildCompleted = 0;
constexpr int kChildFailed = 1;

const StringList kFiles = {"reader/local/书目整理/bkList.dat", "reader/local/书目整理/name.lib",
                           "reader/local/书目整理/bktree.dat", "reader/local/liblist.dat"};

void SetUpLibrary(const TempDir& dir) {
  dir.Write("reader/local/liblist.dat",
            Gbk("本地图书馆|\\本馆\\||||\r\n书目整理|\\书目整理\\||||\r\n"));
  dir.Write("reader/local/书目整理/bkList.dat", Gbk("旧书|D:\\旧书|3||0||\r\n"));
  dir.Write("catalog.dat", Gbk("新书|/books/新书|250||0||\r\n"));
}

// Registers the folder's catalog; false when a notice stopped it.
bool Register(const std::string& folder) {
  return !AddToReader(folder + platform::kSeparator + "reader",
                      folder + platform::kSeparator + "catalog.dat")
              .notice;
}

void Register(const TempDir& dir) { EXPECT_TRUE(Register(dir.path())); }

// The registration of the child process, ended by the seam before the
// operation its parent named.
int RunChild() {
  const auto folder = test::GetEnvironment(kFolderVariable);
  const auto operation = test::GetEnvironment(kOperationVariable);
  if (!folder || !operation) return kChildFailed;
  platform::ArmFault({.nth = std::stoi(*operation), .crash = true});
  try {
    return Register(*folder) ? kChildCompleted : kChildFailed;
  } catch (const Error&) {
    return kChildFailed;
  }
}

// Runs a child that registers in the folder and is killed before its kth
// file operation; the status the shell reports for it.
int RunKilledRegistration(const TempDir& dir, int k) {
  test::ScopedEnvironment folder(kFolderVariable, dir.path());
  test::ScopedEnvironment operation(kOperationVariable, std::to_string(k));
  return test::RunShell("\"" + platform::ProgramDirectory() + "fault_crash_test\" " +
                        std::string(kChildArgument));
}

std::vector<std::optional<std::string>> Contents(const TempDir& dir) {
  std::vector<std::optional<std::string>> contents;
  for (const std::string& file : kFiles) {
    contents.push_back(fs::exists(FsPath(dir / file)) ? std::optional(ReadBytes(dir / file))
                                                      : std::nullopt);
  }
  return contents;
}

int OperationsOfARegistration() {
  TempDir dir;
  const test::ScopedDataHome dataHome(dir / "data");
  SetUpLibrary(dir);
  platform::ArmFault({.nth = 1 << 30});
  Register(dir);
  platform::DisarmFault();
  return static_cast<int>(platform::FileOperationLog().size());
}

TEST(FaultCrash, AKilledRegistrationLeavesOldOrNewFilesAndTheNextRunCompletes) {
  // The status of a program that ended with the seam's exit code, in the
  // shell's own encoding of it.
  const int killedStatus = test::RunShell("exit 137");
  const int operations = OperationsOfARegistration();
  ASSERT_GT(operations, 10);
  int changedByAKill = 0;
  for (int k = 1; k <= operations; ++k) {
    SCOPED_TRACE("killed before operation " + std::to_string(k));
    TempDir dir;
    // The children inherit it: their backups go into the folder too.
    const test::ScopedDataHome dataHome(dir / "data");
    SetUpLibrary(dir);
    const auto before = Contents(dir);
    Register(dir);
    const auto after = Contents(dir);
    fs::remove_all(FsPath(dir / "reader"));
    fs::remove_all(FsPath(dir / "data"));
    SetUpLibrary(dir);

    ASSERT_EQ(RunKilledRegistration(dir, k), killedStatus);
    const auto killed = Contents(dir);
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
      EXPECT_TRUE(killed[i] == before[i] || killed[i] == after[i]) << kFiles[i] << " is partial";
      // What a replace took away is in a backup.
      if (before[i] && killed[i] != before[i]) {
        const std::vector<Backup> backups = ListBackups(dir / kFiles[i]);
        EXPECT_TRUE(std::any_of(backups.begin(), backups.end(),
                                [&](const Backup& b) { return ReadBytes(b.path) == *before[i]; }))
            << kFiles[i] << " was replaced without a backup";
      }
    }
    if (killed != before) ++changedByAKill;

    Register(dir);
    EXPECT_EQ(Contents(dir), after);
    // A temporary file the killed run left is never read as one of the files.
    for (const auto& entry : fs::recursive_directory_iterator(FsPath(dir.path()))) {
      const std::string name = test::Utf8Path(entry.path().filename());
      if (name.starts_with(".")) {
        EXPECT_TRUE(platform::TargetOfTemporaryFile(name).has_value()) << name;
      }
    }
  }
  // The children worked in this test's folder: the later ones had replaced
  // files before they were killed.
  EXPECT_GT(changedByAKill, 0);
}

}  // namespace
}  // namespace shelvix

int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == shelvix::kChildArgument) return shelvix::RunChild();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
