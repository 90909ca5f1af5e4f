/*
 * Derives the backup paths from the original's path. The same spelling gives the same folder each
 * time, so callers have to pass the path in one form, the absolute one.
 */
#include "backups/backup_folder.h"

#include <cstdio>

#include "backups/escaped_name.h"
#include "formats/fnv1a.h"
#include "formats/message_texts.h"
#include "formats/paths.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// Far below any file system's limit for one name.
constexpr std::size_t kFolderNameLimit = 180;
// With 16 hash digits and a dash, a shortened name has at most 167 bytes, within kFolderNameLimit.
constexpr std::size_t kFolderNameTail = 150;

std::string HashText(std::string_view text) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
  return hex;
}

}  // namespace

std::string BackupDirectory() {
  return platform::DataDirectory(kApplicationTitle) + "backups" + platform::kSeparator;
}

std::string BackupFolderOf(const std::string& originalPath) {
  std::string name = EscapedName(originalPath);
  if (name.size() > kFolderNameLimit) {
    // The hash keeps apart long paths that end alike. It is taken from the unescaped path, while
    // the tail's limit counts escaped bytes.
    name = HashText(originalPath) + "-" + EscapedTail(originalPath, kFolderNameTail);
  }
  return BackupDirectory() + name;
}

std::string OriginalPathFileIn(const std::string& folder) {
  return JoinPath(folder, kOriginalPathFile);
}

}  // namespace shelvix
