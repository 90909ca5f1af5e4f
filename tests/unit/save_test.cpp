// Saving replaces a file whole or not at all.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "formats/line_file.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::ErrorMessageOf;
using test::FileNames;
using test::FsPath;
using test::ReadBytes;
using test::TempDir;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(Save, ReplacesTheFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.Write("liblist.dat", "old\r\n");
  SaveLines({"new"}, path);
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_EQ(FileNames(dir.path()), StringList{"liblist.dat"});
}

TEST(Save, KeepsTheModeOfTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no mode bits";
#endif
  TempDir dir;
  const std::string path = dir.Write("bkList.dat", "old\r\n");
  ::chmod(path.c_str(), 0640);
  SaveLines({"new"}, path);
  EXPECT_EQ(ModeOf(path), 0640u);
}

TEST(Save, ANewFileGetsTheUsualMode) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no mode bits";
#endif
  TempDir dir;
  const mode_t mask = ::umask(022);
  SaveLines({"new"}, dir / "new.dat");
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir / "new.dat"), 0644u);
}

TEST(Save, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.Write("bkList.dat", "old\r\n");
  // 0444 on POSIX, the read-only attribute on Windows.
  using std::filesystem::perms;
  std::filesystem::permissions(FsPath(path),
                               perms::owner_read | perms::group_read | perms::others_read);
  EXPECT_EQ(ErrorMessageOf([&] { SaveLines({"new"}, path); }),
            "Cannot create file \"" + path + "\". " + SystemErrorText(test::kAccessDenied));
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_EQ(FileNames(dir.path()), StringList{"bkList.dat"});
}

TEST(Save, ALinkStaysALinkAndItsTargetIsReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "file links need a privilege on Windows";
#endif
  TempDir dir;
  const std::string target = dir.Write("real/liblist.dat", "old\r\n");
  std::filesystem::create_symlink(target, dir / "liblist.dat");
  SaveLines({"new"}, dir / "liblist.dat");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "liblist.dat"));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
}

TEST(Save, TemporaryFileNames) {
  EXPECT_TRUE(platform::IsTemporaryFileName(".bkList.dat.shelvix-a1B2c3"));
  EXPECT_FALSE(platform::IsTemporaryFileName("bkList.dat"));
  EXPECT_FALSE(platform::IsTemporaryFileName(".bkList.dat.shelvix-"));
}

}  // namespace
}  // namespace shelvix
