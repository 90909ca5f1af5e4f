#pragma once
// How many backups of one file are kept.

#include <cstddef>
#include <string>
#include <vector>

namespace shelvix {

// Backups kept per original file; the oldest go first.
inline constexpr std::size_t kBackupsKept = 20;

// Removes from `folder` the oldest of `copies` (oldest first, CopiesIn)
// beyond the last kBackupsKept. An old copy that stays is no harm: one that
// cannot be removed is left.
void RemoveOldestCopies(const std::string& folder, const std::vector<std::string>& copies);

}  // namespace shelvix
