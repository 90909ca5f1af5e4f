#pragma once
// The temporary files a save writes beside the file it replaces, named "." +
// the file's name + ".shelvix-" + six letters or digits, so that a walk or a
// later run can tell one left by a run that died from the user's data, and
// remove it once nothing has written to it for a while.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shelvix::platform {

inline constexpr std::size_t kTemporarySuffixLength = 6;

// The name of a temporary file of the file named `name`, ending in `suffix`
// (kTemporarySuffixLength letters or digits, or a pattern that stands for
// them).
std::string TemporaryFileName(std::string_view name, std::string_view suffix);

// The name of the file whose temporary file `entry` is, as the temporary
// file spells it; nullopt when `entry` is none of ours.
std::optional<std::string_view> TargetOfTemporaryFile(std::string_view entry);

// Whether `entry` is the name of one of our temporary files of the file
// named `name`, in any case of its letters.
bool IsTemporaryFileOf(std::string_view entry, std::string_view name);

// A temporary file is left by a run that died once nothing has written to it
// for this long. A live run writes its temporary file in one go and puts it
// in place within seconds, or within a SaveBatch's longest wait: well inside
// this, also with a share's clock some minutes off.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};

// Removes the files `paths` (temporary files found by a listing) that
// nothing wrote to for kStaleTemporaryAge; returns how many of those stay
// because they could not be removed.
std::size_t RemoveStaleTemporaryFiles(const std::vector<std::string>& paths);

// Lists the folder of the file `path` and removes its stale temporary files;
// returns how many stay because they could not be removed. A folder that
// cannot be listed has none to remove.
std::size_t RemoveStaleTemporaryFilesOf(const std::string& path);

}  // namespace shelvix::platform
