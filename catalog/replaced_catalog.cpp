#include "catalog/replaced_catalog.h"

#include "formats/line_file.h"
#include "platform/fs.h"

namespace shelvix {

ReplacedCatalog ReadReplacedCatalog(const std::string& path) {
  ReplacedCatalog catalog{path, std::nullopt, {}, std::nullopt};
  if (!platform::FileExists(path) && !platform::DirectoryExists(path)) return catalog;
  // Taken first: a change while the file is read shows as one.
  catalog.stamp = platform::StampOf(path);
  catalog.bytes = platform::ReadWholeFile(path);
  return catalog;
}

const std::string* ReplacedCatalog::BytesIfUnchanged() const {
  if (!bytes || !stamp || platform::StampOf(path) != stamp) return nullptr;
  return &*bytes;
}

void ReplacedCatalog::Decode() {
  if (bytes) lines = DecodeLines(*bytes);
}

}  // namespace shelvix
