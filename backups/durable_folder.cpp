#include "backups/durable_folder.h"

#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

void MakeMissing(const std::string& folder) {
  if (folder.empty() || platform::DirectoryExists(folder)) return;
  const std::string parent = ParentDirectory(folder);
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
  for (std::string above = ParentDirectory(made); !above.empty(); above = ParentDirectory(above)) {
    platform::FlushDirectory(above);
    if (ParentDirectory(above) == above) break;  // the root
  }
}

}  // namespace shelvix
