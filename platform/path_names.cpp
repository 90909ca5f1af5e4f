#include "platform/path_names.h"

#include "platform/fs.h"

namespace shelvix::platform {

std::string ParentDirectory(std::string_view path) {
  const std::size_t end = path.find_last_of(kSeparators);
  if (end == std::string_view::npos) return {};
  // "/" and "C:\" keep their separator: without it they name another place.
  const bool root = end == 0 || (end == 2 && path[1] == ':');
  return std::string(path.substr(0, root ? end + 1 : end));
}

std::string BaseName(std::string_view path) {
  const std::size_t end = path.find_last_of(kSeparators);
  return std::string(end == std::string_view::npos ? path : path.substr(end + 1));
}

}  // namespace shelvix::platform
