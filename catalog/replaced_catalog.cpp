#include "catalog/replaced_catalog.h"

#include "formats/line_file.h"
#include "platform/fs.h"

namespace shelvix {

ReplacedCatalog ReadReplacedCatalog(const std::string& path) {
  ReplacedCatalog catalog{path, std::nullopt, {}};
  if (!platform::FileExists(path) && !platform::DirectoryExists(path)) return catalog;
  catalog.bytes = platform::ReadWholeFile(path);
  catalog.lines = DecodeLines(*catalog.bytes);
  return catalog;
}

}  // namespace shelvix
