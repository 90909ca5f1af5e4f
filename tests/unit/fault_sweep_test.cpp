// Fails every file operation of a command in turn, the kth in run k, until a
// run completes untouched, and checks after each run that every file holds
// its old bytes or its complete new bytes, that no temporary file is left,
// that the error names the file whose operation failed, and that a run that
// reports no error has written everything.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "backups/backup_folder.h"
#include "backups/backup_list.h"
#include "catalog/start_command.h"
#include "editor/book_grid.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/temporary_files.h"
#include "reader/registration.h"
#include "support/data_home.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using platform::FaultPlan;
using platform::FileOperation;
using test::FsPath;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;
using test::Utf8Path;

// A command that writes files, run in a fresh folder each time.
struct Scenario {
  std::string name;
  // Puts the old files in place.
  std::function<void(const TempDir&)> setUp;
  // Runs the command; true when it reached its end (for the Start command:
  // showed the completion message).
  std::function<bool(const TempDir&)> run;
  // The files the command writes, relative to the folder.
  StringList files;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

using FileState = std::map<std::string, std::optional<std::string>>;

FileState Snapshot(const TempDir& dir, const Scenario& scenario) {
  FileState state;
  for (const std::string& file : scenario.files) {
    state[file] =
        fs::exists(FsPath(dir / file)) ? std::optional(ReadBytes(dir / file)) : std::nullopt;
  }
  return state;
}

StringList TemporaryFilesIn(const std::string& folder) {
  StringList found;
  for (const auto& entry : fs::recursive_directory_iterator(FsPath(folder))) {
    if (platform::TargetOfTemporaryFile(Utf8Path(entry.path().filename()))) {
      found.push_back(Utf8Path(entry.path()));
    }
  }
  return found;
}

// The file an operation worked for: its temporary file names it too.
std::string TargetOf(const std::string& operationPath) {
  const fs::path path = FsPath(operationPath);
  const std::string name = Utf8Path(path.filename());
  const std::optional<std::string_view> target = platform::TargetOfTemporaryFile(name);
  if (!target) return operationPath;
  return Utf8Path(path.parent_path() / FsPath(std::string(*target)));
}

// The catalogs and the reader's files are kept before they are replaced;
// a plain line file ("list.dat") and book information files are not.
bool IsBackedUp(const std::string& file) {
  return file != "list.dat" && !file.ends_with("bookinfo.dat");
}

// The message a failure ends the command with: its own, or, when it was the
// backup of a file that failed, that message behind the backup's words.
bool Tells(const std::string& message, const StringList& accepted) {
  const std::string backupFailure = "不能备份文件\"";
  for (const std::string& text : accepted) {
    if (message == text) return true;
    if (message.starts_with(backupFailure) && message.ends_with(text)) {
      return message.find(BackupDirectory()) != std::string::npos;
    }
  }
  return false;
}

// The messages a failed operation of each kind may end the command with.
StringList AcceptedMessages(const platform::FileOperationRecord& failed, int error) {
  const std::string target = TargetOf(failed.path);
  switch (failed.kind) {
    case FileOperation::kOpenForReading:
    case FileOperation::kRead:
      return {platform::CannotOpenFileError(target, error).what()};
    case FileOperation::kWrite:
    case FileOperation::kFlush:
    case FileOperation::kClose:
      return {platform::CannotWriteFileError(target, error).what()};
    case FileOperation::kCreate:
    case FileOperation::kCopyPermissions:
    case FileOperation::kRename:
      return {platform::CannotCreateFileError(target, error).what()};
    case FileOperation::kListFolder:
      return {platform::CannotReadFolderError(failed.path, error).what()};
    case FileOperation::kFlushFileSystem:
    case FileOperation::kRemove:
      // Worked around, by each file's own flush, or ignored: a file that
      // stays is removed by a later run.
      return {};
  }
  return {};
}

struct Mode {
  std::string name;
  int error;
  bool persistent;
  bool shortWrite;
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

// A failure as the platform reports it, under the name it has there.
struct Fault {
  std::string name;
  int code;
};

#ifdef _WIN32
// Win32 error codes: <windows.h> stays inside the platform layer.
const Fault kDeviceError{"ERROR_IO_DEVICE", 1117};
const Fault kDiskFull{"ERROR_DISK_FULL", 112};
const Fault kDenied{"ERROR_ACCESS_DENIED", test::kAccessDenied};
const Fault kReadOnlyMedium{"ERROR_WRITE_PROTECT", 19};
const Fault kOtherDevice{"ERROR_NOT_SAME_DEVICE", 17};
const Fault kNotPermitted{"ERROR_PRIVILEGE_NOT_HELD", 1314};
// A file that another program holds open, such as the reader.
const Fault kInUse{"ERROR_SHARING_VIOLATION", 32};
#else
const Fault kDeviceError{"EIO", EIO};
const Fault kDiskFull{"ENOSPC", ENOSPC};
const Fault kDenied{"EACCES", test::kAccessDenied};
const Fault kReadOnlyMedium{"EROFS", EROFS};
const Fault kOtherDevice{"EXDEV", EXDEV};
const Fault kNotPermitted{"EPERM", EPERM};
const Fault kInUse{"EBUSY", EBUSY};
#endif

// Where no temporary file can be made, or the file cannot be renamed over,
// what the save does for each kind of error: written in place, or refused
// with the old file untouched.
struct FallbackRow {
  Fault fault;
  bool writtenInPlace;
};

#ifdef _WIN32
const FallbackRow kTemporaryFailures[] = {
    {kDiskFull, true},
    {{"ERROR_HANDLE_DISK_FULL", 39}, true},
    {{"ERROR_CANNOT_MAKE", 82}, true},  // a full FAT folder
    {kDenied, true},
    {kNotPermitted, true},
    {kDeviceError, false},
    {kReadOnlyMedium, false},
    {kInUse, false},
    {{"ERROR_TOO_MANY_OPEN_FILES", 4}, false},
};
const FallbackRow kRenameFailures[] = {
    {kDenied, false},
    {kInUse, false},
    {kOtherDevice, false},
    {kDeviceError, false},
};
const FallbackRow kWriteFailures[] = {
    {kDiskFull, true},
    {{"ERROR_HANDLE_DISK_FULL", 39}, true},
    {kDeviceError, false},
    {kDenied, false},
};
#else
const FallbackRow kTemporaryFailures[] = {
    {kDiskFull, true},     {{"EDQUOT", EDQUOT}, true}, {kDenied, true}, {kNotPermitted, true},
    {kDeviceError, false}, {kReadOnlyMedium, false},   {kInUse, false}, {{"EMFILE", EMFILE}, false},
};
const FallbackRow kRenameFailures[] = {
    {kInUse, true},  // a file that is a mount point of its own
    {kDenied, false},
    {kOtherDevice, false},
    {kDeviceError, false},
};
// A temporary file made, but with no room for its bytes: exFAT through FUSE
// cannot take the room ahead.
const FallbackRow kWriteFailures[] = {
    {kDiskFull, true},
    {{"EDQUOT", EDQUOT}, true},
    {kDeviceError, false},
    {kDenied, false},
};
#endif

Mode Once(const Fault& fault) { return {fault.name + "_once", fault.code, false, false}; }
Mode FromThenOn(const Fault& fault) {
  return {fault.name + "_from_then_on", fault.code, true, false};
}

const Mode kModes[] = {
    Once(kDeviceError),
    FromThenOn(kDeviceError),
    Once(kDiskFull),
    FromThenOn(kDiskFull),
    Once(kDenied),
    FromThenOn(kDenied),
    FromThenOn(kReadOnlyMedium),
    Once(kOtherDevice),
    Once(kNotPermitted),
    FromThenOn(kNotPermitted),
    Once(kInUse),
    {"short_write_once", kDiskFull.code, false, true},
    {"short_write_from_then_on", kDiskFull.code, true, true},
};

// Checks one faulted run of the scenario.
void CheckRun(const TempDir& dir, const FileState& before, const FileState& after,
              const FileState& complete, bool finished, const std::optional<std::string>& error,
              const Mode& mode, const std::vector<platform::FileOperationRecord>& log) {
  // Old or complete new bytes, never anything else; and what a replace
  // took away is in a backup.
  for (const auto& [file, bytes] : after) {
    EXPECT_TRUE(bytes == before.at(file) || bytes == complete.at(file))
        << file << " holds neither its old nor its new bytes";
    const std::optional<std::string>& old = before.at(file);
    if (old && bytes != old && IsBackedUp(file)) {
      const std::vector<Backup> backups = ListBackups(dir / file);
      EXPECT_TRUE(std::any_of(backups.begin(), backups.end(),
                              [&](const Backup& b) { return ReadBytes(b.path) == *old; }))
          << file << " was replaced without a backup";
    }
  }
  EXPECT_EQ(TemporaryFilesIn(dir.path()), StringList{});

  if (!error) {
    EXPECT_TRUE(finished) << "no error, yet the command stopped";
    EXPECT_EQ(after, complete) << "no error, yet not everything was written";
    return;
  }
  EXPECT_FALSE(finished) << "the command went on after the error: " << *error;
  // The failure the error tells of: one whose message it is. One before it
  // may have been worked around, such as a catalog that could not be read
  // to compare it, which is then written anyway; and where a save batch
  // puts the books before a failed one in place, one of theirs that fails
  // then ends the run instead, with a message that may be the same.
  auto tellsOf = [&](const platform::FileOperationRecord& r) {
    return r.injected && Tells(*error, AcceptedMessages(r, mode.error));
  };
  const auto firstFailure =
      std::find_if(log.begin(), log.end(), [](const auto& r) { return r.injected; });
  ASSERT_NE(firstFailure, log.end());
  ASSERT_TRUE(std::any_of(firstFailure, log.end(), tellsOf))
      << "error \"" << *error << "\" after a failed " << FileOperationName(firstFailure->kind)
      << " of " << firstFailure->path;

  // The files whose saves began before the failing one's stay written; it
  // and those after it are as they were. A save batch puts its files in
  // place only after all of them were written, so the order that counts is
  // the one in which the saves began: their first step after the reads.
  auto writes = [](const platform::FileOperationRecord& r) {
    return r.kind != FileOperation::kOpenForReading && r.kind != FileOperation::kRead;
  };
  auto began = [&](const std::string& path) {
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (writes(log[i]) && TargetOf(log[i].path) == path) return i;
    }
    return log.size();
  };
  // What is wrong when the run ended at the failure logged at `failedAt`.
  auto wrongIfEndedAt = [&](std::size_t failedAt) {
    const auto& failed = log[failedAt];
    // Each command saves a file once at most; a failed read ends it where
    // it happens.
    const std::size_t failedBegan = writes(failed) ? began(TargetOf(failed.path)) : failedAt;
    std::string wrong;
    for (const auto& [file, bytes] : after) {
      if (began(dir / file) < failedBegan) {
        if (bytes != complete.at(file)) wrong += file + " was lost\n";
      } else if (bytes != before.at(file)) {
        wrong += file + " was changed\n";
      }
    }
    return wrong;
  };
  std::string firstWrong;
  for (auto r = firstFailure; r != log.end(); ++r) {
    if (!tellsOf(*r)) continue;
    const std::string wrong = wrongIfEndedAt(static_cast<std::size_t>(r - log.begin()));
    if (wrong.empty()) return;
    if (firstWrong.empty()) firstWrong = wrong;
  }
  ADD_FAILURE() << "the files are not those of a run that ended at a failure it tells of:\n"
                << firstWrong;
}

void ClearFolder(const TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(FsPath(dir.path()))) fs::remove_all(entry.path());
}

void Sweep(const Scenario& scenario, const Mode& mode) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("operation " + std::to_string(k));
    // The new bytes hold the folder's path, so they are made in the same
    // folder by an undisturbed run first.
    TempDir dir;
    // Backups too are files a fault may hit, and none may be left half made.
    const test::ScopedDataHome dataHome(dir / "data");
    scenario.setUp(dir);
    ASSERT_TRUE(scenario.run(dir));
    const FileState complete = Snapshot(dir, scenario);
    ClearFolder(dir);
    scenario.setUp(dir);
    const FileState before = Snapshot(dir, scenario);

    std::optional<std::string> error;
    bool finished = false;
    platform::ArmFault(FaultPlan{.nth = k,
                                 .error = mode.error,
                                 .persistent = mode.persistent,
                                 .shortWrite = mode.shortWrite});
    try {
      finished = scenario.run(dir);
    } catch (const Error& e) {
      error = e.what();
    }
    platform::DisarmFault();
    const auto log = platform::FileOperationLog();
    if (std::none_of(log.begin(), log.end(), [](const auto& r) { return r.injected; })) {
      // The kth operation was never reached: the sweep has seen them all.
      EXPECT_FALSE(error) << *error;
      EXPECT_GT(k, 1);
      return;
    }
    CheckRun(dir, before, Snapshot(dir, scenario), complete, finished, error, mode, log);
    if (testing::Test::HasFailure()) return;
  }
}

// The reader's local library with a list of its own libraries and an older
// registration of ours.
void OldLibrary(const TempDir& dir) {
  dir.Write("reader/local/liblist.dat",
            Gbk("本地图书馆|\\本馆\\||||\r\n书目整理|\\书目整理\\||||\r\n"));
  dir.Write("reader/local/书目整理/bkList.dat", Gbk("旧书|D:\\旧书|3||0||\r\n"));
  dir.Write("reader/local/书目整理/bktree.dat", "old tree\r\n");
}

const StringList kRegistrationFiles = {
    "reader/local/书目整理/bkList.dat", "reader/local/书目整理/name.lib",
    "reader/local/书目整理/bktree.dat", "reader/local/liblist.dat"};

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> scenarios;
  scenarios.push_back({
      "SaveLinesOverOldFile",
      [](const TempDir& dir) { dir.Write("list.dat", Gbk("旧的一行\r\nsecond\r\n")); },
      [](const TempDir& dir) {
        SaveLines({"新的一行", "两行", std::string(5000, 'x')}, dir / "list.dat");
        return true;
      },
      {"list.dat"},
  });
  scenarios.push_back({
      "SaveLinesNewFile",
      [](const TempDir&) {},
      [](const TempDir& dir) {
        SaveLines({"新的一行"}, dir / "list.dat");
        return true;
      },
      {"list.dat"},
  });
  scenarios.push_back({
      "SaveBookGrid",
      [](const TempDir& dir) { dir.Write("bkList.dat", Gbk("旧书|D:\\旧书|3||0||\r\n")); },
      [](const TempDir& dir) {
        editor::BookGrid grid = editor::LoadBookGrid(dir / "bkList.dat");
        grid.SetRecord(0, {"新书", "D:\\新书", "250", "", "0", ""});
        editor::SaveBookGrid(grid, dir / "bkList.dat");
        return true;
      },
      {"bkList.dat"},
  });
  scenarios.push_back({
      "AddToReader",
      [](const TempDir& dir) {
        OldLibrary(dir);
        dir.Write("catalog/bkList.dat", Gbk("新书|/books/新书|250||0||\r\nB|/books/B|1||0||\r\n"));
      },
      [](const TempDir& dir) {
        return !AddToReader(dir / "reader", dir / "catalog/bkList.dat").notice;
      },
      kRegistrationFiles,
  });
  scenarios.push_back({
      "StartCommandWithBookInfoAndRegistration",
      [](const TempDir& dir) {
        OldLibrary(dir);
        dir.Pages("books/甲", 3);
        dir.Write("books/甲/bookinfo.dat",
                  Gbk("[General Information]\r\n书名=Old\r\n作者=X\r\n页数=1\r\n"));
        dir.Pages("books/sub/乙", 2);
        dir.Pages("books/sub/丙", 1);
        dir.Write("books/bkList.dat", "old catalog\r\n");
      },
      [](const TempDir& dir) {
        StartRequest request;
        request.bookDirectories = {{dir / "books", {}}};
        request.catalogInBookDirectory = true;
        request.readerDirectory = dir / "reader";
        // One book at a time, so that the kth operation is the same in every
        // run; the parallel_scan test holds more jobs to the same files.
        request.jobs = 1;
        return RunStartCommand(request).completed;
      },
      {"books/甲/bookinfo.dat", "books/sub/乙/bookinfo.dat", "books/sub/丙/bookinfo.dat",
       "books/bkList.dat", kRegistrationFiles[0], kRegistrationFiles[1], kRegistrationFiles[2],
       kRegistrationFiles[3]},
  });
  return scenarios;
}

// Where no temporary file can be made beside it, an existing file is written
// in place; a disk that is full then must fail before its old bytes change,
// whether the new bytes are more or fewer.
TEST(WriteInPlace, AFullDiskLeavesTheOldBytes) {
  for (const std::string& bytes : {std::string(5000, 'x'), std::string("x")}) {
    SCOPED_TRACE(bytes.size());
    TempDir dir;
    const std::string path = dir.Write("list.dat", "old bytes\r\n");
    platform::ArmFaults(
        {{.kind = FileOperation::kCreate, .nth = 1, .error = kDenied.code},
         {.kind = FileOperation::kWrite, .error = kDiskFull.code, .persistent = true}});
    EXPECT_EQ(test::ErrorMessageOf([&] { platform::ReplaceFileContents(path, bytes); }),
              platform::CannotWriteFileError(path, kDiskFull.code).what());
    platform::DisarmFault();
    const auto log = platform::FileOperationLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1].path, path) << "the file was not written in place";
    EXPECT_EQ(ReadBytes(path), "old bytes\r\n");
    EXPECT_EQ(TemporaryFilesIn(dir.path()), StringList{});
  }
}

// Saves "new" over "old" (or as a new file) with the first operation of
// `kind` failing with each row's error, and checks the outcome the row asks;
// a refused save ends with `refusal`'s message.
std::string CannotCreate(const std::string& path, int code) {
  return platform::CannotCreateFileError(path, code).what();
}

std::string CannotWrite(const std::string& path, int code) {
  return platform::CannotWriteFileError(path, code).what();
}

void CheckFallback(FileOperation kind, std::span<const FallbackRow> rows,
                   std::string (*refusal)(const std::string& path, int code) = CannotCreate) {
  for (const FallbackRow& row : rows) {
    for (const bool exists : {true, false}) {
      SCOPED_TRACE(row.fault.name + (exists ? " over an old file" : " as a new file"));
      TempDir dir;
      const std::string path = dir / "list.dat";
      if (exists) dir.Write("list.dat", "old");
      std::optional<std::string> error;
      platform::ArmFault({.kind = kind, .nth = 1, .error = row.fault.code});
      try {
        platform::ReplaceFileContents(path, "new");
      } catch (const Error& e) {
        error = e.what();
      }
      platform::DisarmFault();
      const auto log = platform::FileOperationLog();
      const bool inPlace = std::any_of(log.begin(), log.end(), [&](const auto& r) {
        return r.kind == FileOperation::kCreate && r.path == path;
      });
      // Only an existing file can be written in place.
      if (exists && row.writtenInPlace) {
        EXPECT_EQ(error, std::nullopt);
        EXPECT_TRUE(inPlace) << "not written in place";
        EXPECT_EQ(ReadBytes(path), "new");
      } else {
        EXPECT_EQ(error, refusal(path, row.fault.code));
        EXPECT_FALSE(inPlace) << "written in place";
        EXPECT_EQ(fs::exists(FsPath(path)) ? std::optional(ReadBytes(path)) : std::nullopt,
                  exists ? std::optional<std::string>("old") : std::nullopt);
      }
      EXPECT_EQ(TemporaryFilesIn(dir.path()), StringList{});
    }
  }
}

TEST(SavePolicy, ATemporaryFileThatCannotBeMadeFallsBackOnlyWhereTheFolderRefusesIt) {
  CheckFallback(FileOperation::kCreate, kTemporaryFailures);
}

TEST(SavePolicy, AFailedRenameFallsBackOnlyForAFileMountedOverItself) {
  CheckFallback(FileOperation::kRename, kRenameFailures);
}

TEST(SavePolicy, ATemporaryFileWithoutRoomForItsBytesFallsBackLikeAFullFolder) {
  CheckFallback(FileOperation::kWrite, kWriteFailures, CannotWrite);
}

class FaultSweepTest : public testing::TestWithParam<std::tuple<Scenario, Mode>> {};

TEST_P(FaultSweepTest, EveryFileIsOldOrNewAndTheErrorNamesIt) {
  const auto& [scenario, mode] = GetParam();
  Sweep(scenario, mode);
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultSweepTest,
                         testing::Combine(testing::ValuesIn(Scenarios()),
                                          testing::ValuesIn(kModes)),
                         [](const auto& row) {
                           return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
                         });

}  // namespace
}  // namespace shelvix
