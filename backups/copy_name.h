#pragma once
// The name of one backup copy: its time, what replaced the file, and the end
// of the file's name, "2026-12-18_23-52-52.123Z_保存修改_bkList.dat". The
// name is kept short, as the folder's is, so that the copy and its
// temporary file fit a file system's limit for one name whatever the
// original's length; the original's whole path is beside the copies.

#include <optional>
#include <string>
#include <string_view>

#include "backups/backup_time.h"

namespace shelvix {

// What replaced a file and so made its backup.
enum class BackupCause {
  kStart,         // the Start command's catalog (开始, generate)
  kGridSave,      // 保存修改
  kImport,        // a CSV import
  kRestore,       // a backup put back
  kRegistration,  // the reader's files, at a registration
  kRemoval,       // a catalog taken away (remove, as the uninstaller does)
};

// The word a backup's name and its listings give the cause: "开始",
// "保存修改", "导入", "恢复", "加到阅读器", "移除".
std::string_view BackupCauseWord(BackupCause cause);

std::string CopyName(BackupTime time, BackupCause cause, std::string_view originalPath);

struct CopyNameParts {
  BackupTime time;
  // None in a name given before copies named their cause.
  std::optional<BackupCause> cause;
};

// The parts of a copy's name; none for a name that is not one.
std::optional<CopyNameParts> ParseCopyName(std::string_view name);

}  // namespace shelvix
