// Saving on real file systems that refuse: a full tmpfs, one out of inodes,
// a read-only bind mount, a bind-mounted file, a link into another mount.
// The mounts live in the test's own mount namespace and vanish with it.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/temporary_files.h"
#include "reader/registration.h"
#include "root/root_support.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::Shell;
using test::TempDir;

// The tests put a real mount into the tree under dir_, save onto it, and compare the error text
// and the bytes left behind. Save turns the outcome into a value, so success and refusal are
// checked in the same way. Mount points gather in mounts_, which TearDown works through before
// dir_ is destroyed; a test that mounts without Mount has to add its point there itself.
class MountEnvironmentTest : public testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_OWN_MOUNT_NAMESPACE(); }
  void TearDown() override {
    // Last mounted goes first, so a mount inside another is gone before its parent; -l detaches
    // even a busy one. After a skip the list is empty and nothing runs.
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) Shell("umount -l '" + *it + "'");
  }
  // Mounts at dir/name and returns the mount point.
  std::string Mount(const std::string& options, const std::string& name) {
    const std::string point = dir_.MakeDirs(name);
    // A failed mount is recorded as a failure but does not end the test: ASSERT_ needs a void
    // function, and this one returns the path. The path stands in single quotes, so it must not
    // contain one.
    EXPECT_TRUE(Shell("mount " + options + " '" + point + "'")) << options;
    mounts_.push_back(point);
    return point;
  }
  std::string Tmpfs(const std::string& name, const std::string& options) {
    return Mount("-t tmpfs -o " + options + " tmpfs", name);
  }
  void ExpectNoTemporaryFile() {
    // The walk enters mounted folders too, so a leftover on the small disk is found.
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      EXPECT_FALSE(platform::TargetOfTemporaryFile(entry.path().filename().string()))
          << entry.path();
    }
  }
  // No value means the save succeeded; otherwise the text of the Error.
  std::optional<std::string> Save(const StringList& lines, const std::string& path) {
    try {
      SaveLines(lines, path);
      return std::nullopt;
    } catch (const Error& e) {
      return e.what();
    }
  }

  TempDir dir_;
  std::vector<std::string> mounts_;
};

// 4000 lines of 60 characters plus CRLF make 248,000 bytes, against the 65,536 of a 64k tmpfs.
const StringList kLargeList(4000, std::string(60, 'x'));  // about 250 KB

TEST_F(MountEnvironmentTest, AFullDiskKeepsTheOldFile) {
  const std::string disk = Tmpfs("disk", "size=64k");
  const std::string path = dir_.Write("disk/list.dat", "old\r\n");
  EXPECT_EQ(Save(kLargeList, path), platform::CannotWriteFileError(path, ENOSPC).what());
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  ExpectNoTemporaryFile();
  // What fits is still saved.
  EXPECT_EQ(Save({"new"}, path), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "new\r\n");
}

// Fills every inode, so that no temporary file can be made.
void UseAllInodes(const std::string& disk) {
  // Empty files use up inodes but no data blocks, so there is still room to overwrite a file. The
  // loop ends at the first touch that fails; 100 is well above the 16 inodes of these disks.
  for (int i = 0; i < 100 && Shell("touch '" + disk + "/filler" + std::to_string(i) + "'"); ++i) {
  }
  ASSERT_FALSE(Shell("touch '" + disk + "/one-more'")) << "the inodes did not run out";
}

TEST_F(MountEnvironmentTest, OutOfInodesTheFileIsOverwrittenInPlace) {
  const std::string disk = Tmpfs("disk", "size=64k,nr_inodes=16");
  // The file must exist before the inodes run out, as overwriting it needs no new one.
  const std::string path = dir_.Write("disk/list.dat", "old\r\n");
  UseAllInodes(disk);
  EXPECT_EQ(Save({"new", "lines"}, path), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "new\r\nlines\r\n");
  ExpectNoTemporaryFile();
}

TEST_F(MountEnvironmentTest, OutOfInodesAndSpaceTheOldFileStays) {
  const std::string disk = Tmpfs("disk", "size=64k,nr_inodes=16");
  const std::string path = dir_.Write("disk/list.dat", "old\r\n");
  UseAllInodes(disk);
  EXPECT_EQ(Save(kLargeList, path), platform::CannotWriteFileError(path, ENOSPC).what());
  EXPECT_EQ(ReadBytes(path), "old\r\n");
}

TEST_F(MountEnvironmentTest, AReadOnlyMountRefusesWithTheSystemsText) {
  const std::string path = dir_.Write("source/list.dat", "old\r\n");
  const std::string readOnly = Mount("--bind '" + dir_ / "source" + "'", "readonly");
  // mount(2) ignores the read-only flag while making a bind mount, so it takes a remount.
  ASSERT_TRUE(Shell("mount -o remount,bind,ro '" + readOnly + "'"));
  EXPECT_EQ(
      Save({"new"}, readOnly + "/list.dat"),
      "Cannot create file \"" + readOnly + "/list.dat\". " + platform::SystemErrorText(EROFS));
  EXPECT_EQ(Save({"new"}, readOnly + "/new.dat"),
            "Cannot create file \"" + readOnly + "/new.dat\". " + platform::SystemErrorText(EROFS));
  EXPECT_EQ(ReadBytes(path), "old\r\n");
}

TEST_F(MountEnvironmentTest, ABindMountedFileIsWrittenInPlace) {
  const std::string source = dir_.Write("source.dat", "old\r\n");
  const std::string path = dir_.Write("list.dat", "other\r\n");
  ASSERT_TRUE(Shell("mount --bind '" + source + "' '" + path + "'"));
  mounts_.push_back(path);
  // rename(2) over a mount point gives EBUSY.
  EXPECT_EQ(Save({"new"}, path), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  // Both names lead to one inode. A file put in its place would have left the source with "old".
  EXPECT_EQ(ReadBytes(source), "new\r\n");
  ExpectNoTemporaryFile();
}

TEST_F(MountEnvironmentTest, ALinkIntoAnotherMountIsReplacedThere) {
  const std::string disk = Tmpfs("disk", "size=1m");
  const std::string target = dir_.Write("disk/list.dat", "old\r\n");
  fs::create_symlink(target, dir_ / "list.dat");
  // The temporary file goes beside the target, so no rename crosses mounts.
  EXPECT_EQ(Save({"new"}, dir_ / "list.dat"), std::nullopt);
  // A rename onto the link's own name would have turned it into a plain file and left the target
  // old.
  EXPECT_TRUE(fs::is_symlink(dir_ / "list.dat"));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  ExpectNoTemporaryFile();
}

TEST_F(MountEnvironmentTest, ARegistrationOnAFullDiskStopsAtTheCatalog) {
  // Just the reader's folder is small; the catalog to register lies outside it and saves whole.
  const std::string local = Tmpfs("reader/local", "size=64k");
  const std::string libraryList = dir_.Write("reader/local/liblist.dat", "lib|\\lib\\||||\r\n");
  const std::string catalog = dir_ / "bkList.dat";
  SaveLines(kLargeList, catalog);
  try {
    const RegistrationOutcome outcome = AddToReader(dir_ / "reader", catalog);
    ADD_FAILURE() << "no error; notice: " << outcome.notice.value_or("none");
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              platform::CannotWriteFileError(local + "/书目整理/bkList.dat", ENOSPC).what());
  }
  // The list is unchanged, so it names no library whose catalog could not be written.
  EXPECT_EQ(ReadBytes(libraryList), "lib|\\lib\\||||\r\n");
  EXPECT_FALSE(fs::exists(local + "/书目整理/bkList.dat"));
  ExpectNoTemporaryFile();
}

}  // namespace
}  // namespace shelvix
