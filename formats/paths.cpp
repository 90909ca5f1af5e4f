/*
 * Edits paths as plain strings. JoinPath adds its separator even after a directory that already
 * ends with one, so such a directory goes through StripTrailingSeparator first.
 */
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

std::vector<std::string> SplitPathList(std::string_view list) {
  std::vector<std::string> paths;
  for (;;) {
    const std::size_t end = list.find(kPathListSeparator);
    // With end at npos, substr takes the whole rest, so the last path needs no ";" after it.
    if (!list.substr(0, end).empty()) paths.emplace_back(list.substr(0, end));
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  // The result has a first element even for "" or ";;".
  if (paths.empty()) paths.emplace_back();
  return paths;
}

std::string DefaultCatalogDirectory() { return platform::UserDataDirectory("Shelvix"); }

}  // namespace shelvix
