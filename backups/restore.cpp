/*
 * Puts a backup's bytes back in place of a file, taking the target from the caller or else from
 * the record kept in the backup's folder.
 */
#include "backups/restore.h"

#include "backups/backup_folder.h"
#include "backups/replace.h"
#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/path_names.h"

namespace shelvix {
namespace {

// The file a backup was taken of, as recorded beside it.
std::string OriginalOf(const std::string& backupPath) {
  // Made absolute first, so that a bare file name has a parent folder too.
  const std::string record =
      OriginalPathFileIn(platform::ParentDirectory(platform::AbsolutePath(backupPath)));
  if (!platform::FileExists(record)) {
    throw NotABackup("\"" + backupPath + "\" is not a backup: no " +
                     std::string(kOriginalPathFile) + " beside it names the file it was taken of");
  }
  return platform::ReadWholeFile(record);
}

}  // namespace

std::string RestoreBackup(const std::string& backupPath, const std::string& to) {
  // Read before the target is settled or replaced, so an unreadable backup throws with no file
  // touched.
  const std::string bytes = platform::ReadWholeFile(backupPath);
  const std::string target = to.empty() ? OriginalOf(backupPath) : to;
  ReplaceKeepingBackups({{target, bytes}}, WhenUnchanged::kLeaveAlone, BackupCause::kRestore);
  return target;
}

}  // namespace shelvix
