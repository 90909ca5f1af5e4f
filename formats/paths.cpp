#include "formats/paths.h"

#include "platform/fs.h"

namespace shelvix {

std::string StripTrailingSeparator(std::string path) {
  if (!path.empty() && path.back() == platform::kSeparator) path.pop_back();
  return path;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path += platform::kSeparator;
  path += name;
  return path;
}

std::string DefaultCatalogDirectory() { return platform::UserDataDirectory("Shelvix"); }

}  // namespace shelvix
