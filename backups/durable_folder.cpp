/*
 * Creates the missing folders from the top down, then flushes the directories above the new one
 * from the bottom up.
 */
#include "backups/durable_folder.h"

#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/path_names.h"

namespace shelvix {
namespace {

// Climbs to a folder that exists, or to the path's end, and creates on the way back, since a
// folder needs its parent first.
void MakeMissing(const std::string& folder) {
  if (folder.empty() || platform::DirectoryExists(folder)) return;
  const std::string parent = platform::ParentDirectory(folder);
  if (parent != folder) MakeMissing(parent);
  int failure = 0;
  // Another program may have made it meanwhile.
  if (!platform::MakeDirectory(folder, &failure) && !platform::DirectoryExists(folder)) {
    throw platform::CannotCreateDirectoryError(folder, failure);
  }
}

}  // namespace

void MakeDurableFolder(const std::string& folder) {
  const std::string made = StripTrailingSeparator(folder);
  if (platform::DirectoryExists(made)) return;
  MakeMissing(made);
  // For "/a/b/c" this flushes "/a/b", "/a" and "/": a folder's entry is stored in its parent.
  for (std::string above = platform::ParentDirectory(made); !above.empty();
       above = platform::ParentDirectory(above)) {
    platform::FlushDirectory(above);
    if (platform::ParentDirectory(above) == above) break;  // the root
  }
}

}  // namespace shelvix
