#pragma once
// Copies of the catalogs and reader files that this program replaces, kept
// in the user's own data folder (never beside the files, which the reader
// reads) so that a wrong rescan or save can be undone. Every replace of such
// a file goes through ReplaceKeepingBackups.

#include <cstddef>
#include <string>
#include <vector>

namespace shelvix {

// Backups kept per original file; the oldest go first.
inline constexpr std::size_t kBackupsKept = 20;

// The folder of all backups, ending with a separator: "backups" in the
// user's own data folder. One folder in it per original file, named after
// the file's path; in it one copy per backup, named after its time.
std::string BackupDirectory();

struct Backup {
  std::string path;          // the copy
  std::string originalPath;  // the file it is a copy of, absolute
  std::string time;          // when it was taken: "2026-12-18 23:52:52 UTC"
  std::size_t lines = 0;     // its lines: the books of a catalog
};

// The backups of `originalPath`, or of every file when it is empty, newest
// first.
std::vector<Backup> ListBackups(const std::string& originalPath = {});

struct FileReplacement {
  std::string path;
  std::string bytes;  // the file's new content
};

enum class WhenUnchanged {
  kSave,        // a file that holds its new bytes already is saved all the same
  kLeaveAlone,  // ... is not written, and keeps its modification time
};

// Replaces each file with its new bytes, in order. Each existing file whose
// bytes differ is first copied into the backup folder, all of them before
// the first file is replaced: when a copy cannot be written (or the old file
// read), Error names the backup folder and no file is replaced. A file with
// the same bytes makes no backup.
void ReplaceKeepingBackups(const std::vector<FileReplacement>& files, WhenUnchanged unchanged);

// Puts the backup at `backupPath` back in place of `to`, by default the file
// it was taken of, which is itself backed up first; returns the file
// replaced. Throws Error when the backup cannot be read or the file
// replaced.
std::string RestoreBackup(const std::string& backupPath, const std::string& to = {});

}  // namespace shelvix
