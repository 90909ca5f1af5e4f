/*
 * Gathers the backups of one original, or of every folder in the backup directory, into a list
 * sorted newest first. ListBackups picks the folders, AddFolder reads each one's original path and
 * its copies, and CopiesIn decides which names are copies. The code that writes and prunes backups
 * also uses CopiesIn and needs its rising order.
 */
#include "backups/backup_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "backups/backup_folder.h"
#include "backups/copy_name.h"
#include "formats/line_file.h"
#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// By the copy's name, which sorts as the times do.
using NamedBackups = std::vector<std::pair<std::string, Backup>>;

void AddFolder(const std::string& folder, NamedBackups& found) {
  std::string original;
  try {
    original = platform::ReadWholeFile(OriginalPathFileIn(folder));
  } catch (const Error&) {
    return;  // no folder of this program's
  }
  for (const std::string& name : CopiesIn(folder)) {
    // Dereferenced without a check because CopiesIn returns only names that ParseCopyName accepts.
    const CopyNameParts parts = *ParseCopyName(name);
    Backup backup;
    backup.path = JoinPath(folder, name);
    backup.originalPath = original;
    backup.taken = parts.time;
    backup.time = ShownBackupTime(parts.time);
    if (parts.cause) backup.madeBy = BackupCauseWord(*parts.cause);
    try {
      // The whole copy is read for its size and line count, so a listing costs a read of each copy
      // it shows.
      const std::string bytes = platform::ReadWholeFile(backup.path);
      backup.size = bytes.size();
      // Line ends are the same bytes in code page 936 as in ASCII.
      backup.lines = SplitLines(bytes).size();
    } catch (const Error&) {
      // A copy that cannot be read is left out, and the others are still listed.
      continue;
    }
    found.emplace_back(name, std::move(backup));
  }
}

}  // namespace

std::vector<std::string> CopiesIn(const std::string& folder) {
  std::vector<std::string> names;
  // A folder without a listing gives no names, which WriteBackup takes as having no earlier
  // copies.
  if (const std::optional<platform::DirListing> listing = platform::ReadDirectory(folder)) {
    for (const platform::DirEntry& entry : listing->entries) {
      // The parse also keeps out the file with the original's path, whose name begins with no
      // stamp.
      if (!entry.isDirectory && ParseCopyName(entry.name)) names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Backup> ListBackups(const std::string& originalPath) {
  NamedBackups found;
  if (!originalPath.empty()) {
    // Made absolute as ReplaceKeepingBackups does before it writes, since another spelling would
    // lead to another folder.
    AddFolder(BackupFolderOf(platform::AbsolutePath(originalPath)), found);
  } else {
    const std::string directory = StripTrailingSeparator(BackupDirectory());
    if (const auto listing = platform::ReadDirectory(directory)) {
      for (const platform::DirEntry& entry : listing->entries) {
        if (entry.isDirectory) AddFolder(JoinPath(directory, entry.name), found);
      }
    }
  }
  // Each name begins with its stamp, so this orders copies from different folders by time as well;
  // equal names keep the order in which they were found.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Backup> backups;
  backups.reserve(found.size());
  for (auto& [name, backup] : found) backups.push_back(std::move(backup));
  return backups;
}

}  // namespace shelvix
