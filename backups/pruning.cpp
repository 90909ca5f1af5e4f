/*
 * Deletes copies from the front of a list sorted oldest first.
 */
#include "backups/pruning.h"

#include "formats/paths.h"
#include "platform/fs.h"

namespace shelvix {

void RemoveOldestCopies(const std::string& folder, const std::vector<std::string>& copies) {
  // Added on the left because size() - kBackupsKept would wrap around for a short list. Of 22
  // copies, 0 and 1 go.
  for (std::size_t i = 0; i + kBackupsKept < copies.size(); ++i) {
    platform::RemoveFile(JoinPath(folder, copies[i]));
  }
}

}  // namespace shelvix
