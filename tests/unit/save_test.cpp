// Saving replaces a file whole or not at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>

#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/temporary_files.h"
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
  EXPECT_EQ(
      ErrorMessageOf([&] { SaveLines({"new"}, path); }),
      "Cannot create file \"" + path + "\". " + platform::SystemErrorText(test::kAccessDenied));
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

#ifndef _WIN32
// FAT and exFAT through FUSE answer ENOSYS to a change of mode, the kernel's
// FAT EPERM; such a file system has no mode to keep, and the save goes on.
TEST(Save, AFileSystemWithoutModesStillTakesTheFile) {
  for (const int error : {ENOSYS, ENOTSUP, EPERM}) {
    for (const bool exists : {true, false}) {
      SCOPED_TRACE(std::to_string(error) + (exists ? " over an old file" : " as a new file"));
      TempDir dir;
      const std::string path = dir / "bkList.dat";
      if (exists) dir.Write("bkList.dat", "old\r\n");
      platform::ArmFault(
          {.kind = platform::FileOperation::kCopyPermissions, .error = error, .persistent = true});
      EXPECT_NO_THROW(SaveLines({"new"}, path));
      platform::DisarmFault();
      EXPECT_EQ(ReadBytes(path), "new\r\n");
      EXPECT_EQ(FileNames(dir.path()), StringList{"bkList.dat"});
    }
  }
}
#endif

// A file the save opened is closed once, however the save fails: closed
// again, its number may by then name a file another thread opened, which
// that thread would lose, or into which the save's last steps would write.
// The error names the file and the system's reason.
TEST(Save, ClosesEachFileItOpenedOnceWhenItFails) {
  using platform::FileOperation;
  struct Case {
    std::string name;
    bool exists;
    FileOperation failing;
    int error;
    bool fails;  // else the file is written in place
  };
  const Case cases[] = {
      {"a new file on a full disk", false, FileOperation::kWrite, test::kDiskFull, true},
      {"a new file on a failing disk", false, FileOperation::kWrite, test::kDeviceError, true},
      {"a new file whose flush fails", false, FileOperation::kFlush, test::kDeviceError, true},
      {"a new file whose close fails", false, FileOperation::kClose, test::kDeviceError, true},
      {"an old file on a full disk", true, FileOperation::kWrite, test::kDiskFull, false},
      {"an old file on a failing disk", true, FileOperation::kWrite, test::kDeviceError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = c.exists ? dir.Write("bookinfo.dat", "old") : dir / "bookinfo.dat";
    platform::ArmFault({.kind = c.failing, .error = c.error});
    std::string error;
    try {
      platform::ReplaceFileContents(path, "new");
    } catch (const Error& e) {
      error = e.what();
    }
    const std::vector<platform::FileOperationRecord> log = platform::FileOperationLog();
    platform::DisarmFault();
    EXPECT_EQ(error, c.fails ? platform::CannotWriteFileError(path, c.error).what() : "");
    if (c.fails && !c.exists) {
      EXPECT_EQ(FileNames(dir.path()), StringList{});
    } else {
      EXPECT_EQ(FileNames(dir.path()), StringList{"bookinfo.dat"});
      EXPECT_EQ(ReadBytes(path), c.fails ? "old" : "new");
    }
    // A temporary file is named by its pattern when it is made, so the
    // files opened are counted and the closes told apart by the file.
    int opened = 0;
    std::map<std::string, int> closes;
    for (const platform::FileOperationRecord& operation : log) {
      opened += operation.kind == FileOperation::kCreate && !operation.injected;
      if (operation.kind == FileOperation::kClose) ++closes[operation.path];
    }
    EXPECT_EQ(static_cast<int>(closes.size()), opened);
    for (const auto& [file, count] : closes) EXPECT_EQ(count, 1) << file;
  }
}

// Temporary files of the file that nothing wrote to for some minutes were
// left by a run that died; younger ones may belong to a run still going,
// and other names are not ours to remove.
TEST(Save, RemovesTheStaleTemporaryFilesOfTheFile) {
  TempDir dir;
  const std::string path = dir.Write("list.dat", "old\r\n");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11);
  const StringList stale = {".list.dat.shelvix-a1B2c3", ".LIST.DAT.shelvix-zzzzzz"};
  const StringList kept = {".list.dat.shelvix-young1", ".other.dat.shelvix-a1B2c3",
                           ".list.dat.shelvix-a1B2c", "list.dat.shelvix-a1B2c3",
                           ".list.dat.shelvix-a1-2c3"};
  for (const std::string& name : stale) dir.Write(name, "torn");
  for (const std::string& name : kept) dir.Write(name, "torn");
  for (const std::string& name : stale) std::filesystem::last_write_time(FsPath(dir / name), old);
  for (const std::string& name : kept) {
    if (name != ".list.dat.shelvix-young1") {
      std::filesystem::last_write_time(FsPath(dir / name), old);
    }
  }
  SaveLines({"new"}, path);
  StringList expected = kept;
  expected.push_back("list.dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(dir.path()), expected);
}

// Saves waiting in one batch are put in place by that batch only, and a
// batch ended without finishing leaves the old files.
TEST(SaveBatch, PutsInPlaceOnlyItsOwnSaves) {
  TempDir dir;
  const std::string first = dir.Write("a/bookinfo.dat", "old a");
  const std::string second = dir.Write("b/bookinfo.dat", "old b");
  {
    platform::SaveBatch one;
    platform::SaveBatch other;
    platform::PreparedSave a(first, "new a", &one);
    a.Commit();
    platform::PreparedSave b(second, "new b", &other);
    b.Commit();
    other.Finish();
    EXPECT_EQ(ReadBytes(second), "new b");
#ifndef _WIN32
    // A local file system is flushed whole, so the save waits for its batch.
    EXPECT_EQ(ReadBytes(first), "old a");
#endif
  }
#ifndef _WIN32
  EXPECT_EQ(ReadBytes(first), "old a");
#endif
  EXPECT_EQ(FileNames(dir / "a"), StringList{"bookinfo.dat"});
}

#ifndef _WIN32
StringList TemporaryFilesIn(const std::string& folder) {
  StringList found;
  for (const std::string& name : FileNames(folder)) {
    if (platform::TargetOfTemporaryFile(name).has_value()) found.push_back(folder + "/" + name);
  }
  return found;
}

// A run killed after its files were written, before the batch put them in
// place, leaves the old files and the temporary ones; a later save of the
// files removes these once they are stale.
TEST(SaveBatch, ARunKilledBeforeItsRenamesLeavesTemporaryFilesALaterSaveRemoves) {
  TempDir dir;
  const StringList files = {dir.Write("a/bookinfo.dat", "old"), dir.Write("b/bookinfo.dat", "old")};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SaveBatch batch;
    for (const std::string& file : files) {
      platform::PreparedSave save(file, "new", &batch);
      save.Commit();
    }
    std::_Exit(0);  // as under kill -9: no destructor removes anything
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadBytes(file), "old");
    const StringList left = TemporaryFilesIn(dir / file.substr(dir.path().size() + 1, 1));
    ASSERT_EQ(left.size(), 1u) << "a local file system is flushed whole, so the save waits";
    std::filesystem::last_write_time(
        left[0], std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11));
    SaveLines({"new"}, file);
    EXPECT_EQ(TemporaryFilesIn(dir / file.substr(dir.path().size() + 1, 1)), StringList{});
  }
}
#endif

#ifndef _WIN32
// Where the flush of the whole file system before the renames fails, each
// waiting file is flushed on its own; the first that cannot be ends the
// batch there, the files before it new, it and those after it old.
TEST(SaveBatch, AFailedFlushOfTheFileSystemFallsBackToEachFilesOwn) {
  struct Case {
    int failingFileFlush;  // 0: none
    StringList bytes;
  };
  const Case cases[] = {
      {0, {"new", "new"}},
      {1, {"old", "old"}},
      {2, {"new", "old"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("flush " + std::to_string(c.failingFileFlush) + " of the files fails");
    TempDir dir;
    const StringList files = {dir.Write("a/bookinfo.dat", "old"),
                              dir.Write("b/bookinfo.dat", "old")};
    std::vector<platform::FaultPlan> plans = {
        {.kind = platform::FileOperation::kFlushFileSystem, .error = EIO}};
    if (c.failingFileFlush) {
      plans.push_back(
          {.kind = platform::FileOperation::kFlush, .nth = c.failingFileFlush, .error = EIO});
    }
    platform::ArmFaults(plans);
    std::string error;
    try {
      platform::SaveBatch batch;
      for (const std::string& file : files) {
        platform::PreparedSave save(file, "new", &batch);
        save.Commit();
      }
      batch.Finish();
    } catch (const Error& e) {
      error = e.what();
    }
    platform::DisarmFault();
    EXPECT_EQ(error,
              c.failingFileFlush == 0
                  ? ""
                  : platform::CannotWriteFileError(files[c.failingFileFlush - 1], EIO).what());
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(ReadBytes(files[i]), c.bytes[i]) << files[i];
      EXPECT_EQ(TemporaryFilesIn(dir / std::string(1, static_cast<char>('a' + i))), StringList{});
    }
  }
}
#endif

TEST(Save, TemporaryFileNames) {
  const std::pair<std::string_view, std::optional<std::string_view>> names[] = {
      {".bkList.dat.shelvix-a1B2c3", "bkList.dat"},
      {"..shelvix-a1B2c3.shelvix-zzzzzz", ".shelvix-a1B2c3"},
      {"bkList.dat", std::nullopt},
      {".bkList.dat.shelvix-", std::nullopt},
      {".bkList.dat.shelvix-a1-2c3", std::nullopt},
      {".bkList.dat.shelvix-a1B2c34", std::nullopt},
      {"..shelvix-a1B2c3", std::nullopt},
  };
  for (const auto& [name, target] : names)
    EXPECT_EQ(platform::TargetOfTemporaryFile(name), target) << name;
  EXPECT_TRUE(platform::IsTemporaryFileOf(".BKLIST.DAT.shelvix-a1B2c3", "bkList.dat"));
  EXPECT_FALSE(platform::IsTemporaryFileOf(".bkList.dat.shelvix-a1B2c3", "bkList.da"));
}

}  // namespace
}  // namespace shelvix
