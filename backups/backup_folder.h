#pragma once
// Where backups are kept: "backups" in the user's own data folder (never
// beside the files, which the reader reads), and in it one folder per
// original file, named after the file's path, which also holds that path in
// a file of its own.

#include <string>
#include <string_view>

namespace shelvix {

// The folder of all backups, ending with a separator. Only computed: the
// first backup makes it.
std::string BackupDirectory();

// The folder of the copies of the file at the absolute `originalPath`: its
// whole path as one name, which a person reads; a long path keeps its end,
// after a hash of the whole.
std::string BackupFolderOf(const std::string& originalPath);

// The file beside the copies that holds the original's path, as the
// folder's name may give only its end.
inline constexpr std::string_view kOriginalPathFile = "original-path.txt";
std::string OriginalPathFileIn(const std::string& folder);

}  // namespace shelvix
