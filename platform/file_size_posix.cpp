// POSIX: stat.

#include <sys/stat.h>

#include "platform/file_size.h"

namespace shelvix::platform {

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st;
  // An empty path fails here with ENOENT and yields nullopt; it does not mean the root.
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace shelvix::platform
