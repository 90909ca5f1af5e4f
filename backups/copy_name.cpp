/*
 * Builds a copy's name from its time, cause and original, and reads the time and cause back. Both
 * ways use BackupCauseWord, so after a change of a word, copies named with the old one still parse
 * but show no cause.
 */
#include "backups/copy_name.h"

#include <array>

#include "backups/escaped_name.h"
#include "formats/paths.h"
#include "platform/path_names.h"

namespace shelvix {
namespace {

// The causes ParseCopyName looks for: one added to the enum but not here would be written into
// names and not recognized again.
constexpr std::array kCauses = {BackupCause::kStart,        BackupCause::kGridSave,
                                BackupCause::kImport,       BackupCause::kRestore,
                                BackupCause::kRegistration, BackupCause::kRemoval};

// Of the original's name: the temporary file of a copy adds 16 bytes to its
// name, and no file system allows fewer than 255 for one.
constexpr std::size_t kNameTail = 120;

}  // namespace

std::string_view BackupCauseWord(BackupCause cause) {
  switch (cause) {
    case BackupCause::kStart:
      return "开始";
    case BackupCause::kGridSave:
      return "保存修改";
    case BackupCause::kImport:
      return "导入";
    case BackupCause::kRestore:
      return "恢复";
    case BackupCause::kRegistration:
      return "加到阅读器";
    case BackupCause::kRemoval:
      return "移除";
  }
  return {};
}

std::string CopyName(BackupTime time, BackupCause cause, std::string_view originalPath) {
  // At most 161 bytes with the longest cause, 15 bytes in UTF-8: 24 + 1 + 15 + 1 + 120.
  return BackupStamp(time) + "_" + std::string(BackupCauseWord(cause)) + "_" +
         EscapedTail(platform::BaseName(originalPath), kNameTail);
}

std::optional<CopyNameParts> ParseCopyName(std::string_view name) {
  const std::optional<BackupTime> time = BackupTimeOfName(name);
  if (!time) return std::nullopt;
  CopyNameParts parts{*time, std::nullopt};
  // Within range, as BackupTimeOfName has refused a name shorter than the stamp.
  const std::string_view rest = name.substr(kBackupStampSize);
  for (const BackupCause cause : kCauses) {
    // The underscore after the word keeps it from matching a longer word that begins the same.
    // When no marker fits, the name still counts as a copy, without a cause.
    const std::string marker = "_" + std::string(BackupCauseWord(cause)) + "_";
    if (rest.starts_with(marker)) parts.cause = cause;
  }
  return parts;
}

}  // namespace shelvix
