#pragma once
// The one way a catalog or a reader's file is replaced: each file that
// changes is first copied into the backup folder, so that a wrong rescan or
// save can be undone. Above formats/ it is the only writer of such files:
// the headers of the raw writers are fenced off there (cmake/layers.cmake),
// and the two other writers that remain take only their own kind of file
// (formats/export_file.h, catalog/book_info_writer.h).

#include <string>
#include <vector>

#include "backups/copy_name.h"

namespace shelvix {

struct FileReplacement {
  std::string path;
  std::string bytes;  // the file's new content
  // The file's content as the caller read it, when the file still holds it:
  // compared and kept without reading the file again. Null: it is read.
  const std::string* asRead = nullptr;
};

enum class WhenUnchanged {
  kSave,        // a file that holds its new bytes already is saved all the same
  kLeaveAlone,  // ... is not written, and keeps its modification time
};

// Replaces each file with its new bytes, in order. Each existing file whose
// bytes differ is first copied into the backup folder, its copy named after
// `cause`, all of them before the first file is replaced: when a copy cannot
// be written (or the old file read), Error names the file, the backup
// folder and the reason, and no file is replaced. A file with the same
// bytes makes no backup.
void ReplaceKeepingBackups(const std::vector<FileReplacement>& files, WhenUnchanged unchanged,
                           BackupCause cause);

}  // namespace shelvix
