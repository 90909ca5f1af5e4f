/*
 * Replaces files in two passes: the first backs up old contents that differ, the second writes the
 * new ones. An error in the first pass leaves all the files as they were; in the second, files
 * already written stay replaced. WriteBackup does the work for one file and turns its errors into
 * BackupFailure.
 */
#include "backups/replace.h"

#include <algorithm>

#include "backups/backup_folder.h"
#include "backups/backup_list.h"
#include "backups/durable_folder.h"
#include "backups/pruning.h"
#include "formats/paths.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// The message says that the file was not replaced, so this is for errors before the second pass
// only.
Error BackupFailure(const std::string& originalPath, const std::string& cause) {
  return Error("不能备份文件\"" + originalPath + "\"，文件没有被替换。备份目录：\"" +
               BackupDirectory() + "\"。" + cause);
}

void WriteBackup(const std::string& originalPath, const std::string& bytes, BackupCause cause) {
  try {
    const std::string folder = BackupFolderOf(originalPath);
    MakeDurableFolder(folder);
    const std::string record = OriginalPathFileIn(folder);
    // Written before the first copy, because the listing skips a folder without this record.
    if (!platform::FileExists(record)) platform::ReplaceFileContents(record, originalPath);

    std::vector<std::string> copies = CopiesIn(folder);
    BackupTime time = BackupTimeNow();
    // Two backups within a millisecond, or a clock set back, still sort
    // after the ones before.
    if (!copies.empty()) {
      // The last name is the newest, and CopiesIn has checked that it parses. If it ends in .123Z
      // and the clock says .100, the new copy gets .124.
      time = std::max(time, *BackupTimeOfName(copies.back()) + std::chrono::milliseconds(1));
    }
    copies.push_back(CopyName(time, cause, originalPath));
    platform::ReplaceFileContents(JoinPath(folder, copies.back()), bytes);
    // Runs after the new copy is written, so a failed write costs no old one. The new copy is last
    // in the list and counts among those kept.
    RemoveOldestCopies(folder, copies);
  } catch (const Error& error) {
    throw BackupFailure(originalPath, error.what());
  }
}

}  // namespace

void ReplaceKeepingBackups(const std::vector<FileReplacement>& files, WhenUnchanged unchanged,
                           BackupCause cause) {
  // True from the start, so that a file that does not exist yet, which the first pass skips, is
  // still written.
  std::vector<bool> write(files.size(), true);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i].path;
    const std::string* old = files[i].asRead;
    // Declared outside the branch because `old` may point to it until WriteBackup is done.
    std::string read;
    if (!old) {
      if (!platform::FileExists(path)) continue;
      try {
        read = platform::ReadWholeFile(path);
      } catch (const Error& error) {
        // What cannot be read cannot be kept.
        throw BackupFailure(platform::AbsolutePath(path), error.what());
      }
      old = &read;
    }
    if (*old == files[i].bytes) {
      write[i] = unchanged == WhenUnchanged::kSave;
      continue;
    }
    WriteBackup(platform::AbsolutePath(path), *old, cause);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (write[i]) platform::ReplaceFileContents(files[i].path, files[i].bytes);
  }
}

}  // namespace shelvix
