// How a save replaces a file, row by row: what stays of the old file (mode,
// owner, links) and what happens where no temporary file can be made.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/temporary_files.h"
#include "root/root_support.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;

// Runs one save per table row: setUp prepares a fresh scratch folder and names the path, SaveLines
// writes a single line there, and the shared test body compares what is left on disk with the row.
// A row whose conditions this process cannot provide is skipped before its setUp runs. State read
// before the save, such as the inode, has to be taken between setUp and SaveLines.
constexpr std::string_view kOld = "old\r\n";
constexpr std::string_view kNew = "new\r\n";

struct PolicyRow {
  std::string name;
  // Builds the case; returns the path to save to.
  std::function<std::string(const TempDir&)> setUp;
  // The read-only file row leaves this false, so its refusal is expected even for root with its
  // overrides.
  bool needsBindingPermissions = false;
  bool needsRoot = false;  // makes a file as another user
  // Expected afterwards.
  std::string_view content = kNew;
  // Absent means that the save must succeed, whereas an absent mode or owner is simply not
  // compared.
  std::optional<std::string> errorText = std::nullopt;  // the system's text after the path
  std::optional<int> mode = std::nullopt;
  std::optional<std::string> owner = std::nullopt;  // "user:group"
  bool staysLink = false;
  // False leaves the inode unchecked; it does not demand a new one.
  bool sameInode = false;  // written in place
};

// GoogleTest finds this by argument-dependent lookup and would otherwise print the row as raw
// bytes.
void PrintTo(const PolicyRow& row, std::ostream* out) { *out << row.name; }

// A field of stat(1) for the file itself, e.g. "%u:%g" or "%i".
std::string StatOf(const std::string& path, const char* format) {
  // The newline that stat prints is kept, so an expected owner ends in "\n". If popen fails, the
  // text stays empty.
  std::string text;
  if (FILE* pipe = ::popen(("stat -c '" + std::string(format) + "' '" + path + "'").c_str(), "r")) {
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    ::pclose(pipe);
  }
  return text;
}

std::string Existing(const TempDir& dir, int mode) {
  const std::string path = dir.Write("list.dat", kOld);
  // Set after writing, as a mode like 0444 could refuse the write, and set explicitly so that the
  // umask has no say in it.
  fs::permissions(path, static_cast<fs::perms>(mode));
  return path;
}

const PolicyRow kRows[] = {
    {.name = "ModeKept",
     .setUp = [](const TempDir& dir) { return Existing(dir, 0640); },
     .mode = 0640},
    {.name = "SetGroupIdModeKept",
     .setUp = [](const TempDir& dir) { return Existing(dir, 02750); },
     .mode = 02750},
    {.name = "AnotherUsersFileKeepsItsOwner",
     .setUp =
         [](const TempDir& dir) {
           // Made by that user, as root without its overrides cannot chmod
           // another's file.
           fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
           const std::string folder = dir.MakeDirs("shared");
           // User 4321 must be able to create a file in here.
           fs::permissions(folder, fs::perms::all);
           // With umask 0 the redirection creates the file as 0666, the mode this row expects to
           // survive. The doubled backslashes leave \r\n for the shell's printf to turn into the
           // bytes of kOld.
           test::Shell(
               "setpriv --reuid=4321 --regid=4322 --clear-groups sh -c "
               "'umask 0; printf \"old\\r\\n\" > " +
               folder + "/list.dat'");
           return folder + "/list.dat";
         },
     .needsRoot = true,
     .mode = 0666,
     .owner = "4321:4322\n"},
    {.name = "LinkStaysALinkAndItsTargetIsReplaced",
     .setUp =
         [](const TempDir& dir) {
           dir.Write("target/list.dat", kOld);
           fs::create_symlink(dir / "target/list.dat", dir / "link1");
           fs::create_symlink(dir / "link1", dir / "list.dat");
           return dir / "list.dat";
         },
     .staysLink = true},
    {.name = "UnwritableFolderWritableFileIsWrittenInPlace",
     .setUp =
         [](const TempDir& dir) {
           const std::string path = Existing(dir, 0644);
           // Has to follow Existing, which creates the file here. Without write permission on the
           // folder no name can be added or renamed, but the 0644 file can still be opened for
           // writing.
           fs::permissions(dir.path(), static_cast<fs::perms>(0555));
           return path;
         },
     .needsBindingPermissions = true,
     .mode = 0644,
     .sameInode = true},
    {.name = "UnwritableFolderNewFileCannotBeCreated",
     .setUp =
         [](const TempDir& dir) {
           fs::permissions(dir.path(), static_cast<fs::perms>(0555));
           return dir / "list.dat";
         },
     .needsBindingPermissions = true,
     .content = "",
     .errorText = platform::SystemErrorText(EACCES)},
    {.name = "ReadOnlyFileIsNotReplaced",
     .setUp = [](const TempDir& dir) { return Existing(dir, 0444); },
     .content = kOld,
     .errorText = platform::SystemErrorText(EACCES),
     .mode = 0444},
};

class ReplacementPolicyTest : public testing::TestWithParam<PolicyRow> {};

TEST_P(ReplacementPolicyTest, Row) {
  const PolicyRow& row = GetParam();
  TempDir dir;
  // The macro skips by returning from the function it stands in, so it must be used directly in
  // the test body.
  if (row.needsBindingPermissions) SKIP_UNLESS_PERMISSIONS_BIND(dir.path());
  if (row.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string path = row.setUp(dir);
  const bool existed = fs::exists(path);
  const std::string inodeBefore = existed ? StatOf(path, "%i") : "";

  std::optional<std::string> error;
  try {
    SaveLines({"new"}, path);
  } catch (const Error& e) {
    error = e.what();
  }
  // Lets the owner delete entries again after the 0555 rows.
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);

  if (row.errorText) {
    EXPECT_EQ(error, "Cannot create file \"" + path + "\". " + *row.errorText);
  } else {
    EXPECT_EQ(error, std::nullopt);
  }
  // A missing file counts as empty, which is what the row without an old file expects.
  EXPECT_EQ(fs::exists(path) ? ReadBytes(path) : "", row.content);
  if (row.mode) {
    // The mask keeps the set-id bits: 02750 stays 02750, where 0777 would cut it to 0750.
    EXPECT_EQ(static_cast<int>(fs::status(path).permissions()) & 07777, *row.mode);
  }
  if (row.owner) {
    EXPECT_EQ(StatOf(path, "%u:%g"), *row.owner);
  }
  EXPECT_EQ(fs::is_symlink(path), row.staysLink);
  if (row.sameInode) {
    EXPECT_EQ(StatOf(path, "%i"), inodeBefore);
  }
  // Holds after failed saves too: no temporary file may be left in any subfolder.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    EXPECT_FALSE(platform::TargetOfTemporaryFile(entry.path().filename().string())) << entry.path();
  }
}

// Row names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Saving, ReplacementPolicyTest, testing::ValuesIn(kRows),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace shelvix
