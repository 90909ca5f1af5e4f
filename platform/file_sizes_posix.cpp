// POSIX: readdir and fstatat on the open folder, so that no status call
// resolves the whole path again.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/file_sizes.h"

namespace shelvix::platform {

bool ListFileSizes(const std::string& path, const std::function<bool(std::string_view)>& wanted,
                   const std::function<void(std::string_view name, std::uint64_t size)>& visit) {
  DIR* dir = ::opendir(path.empty() ? "/" : path.c_str());
  if (!dir) return false;
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_type == DT_DIR) continue;
    const std::string_view name(entry->d_name);
    if (!wanted(name)) continue;
    struct stat st;
    if (::fstatat(fd, entry->d_name, &st, 0) != 0 || S_ISDIR(st.st_mode)) continue;
    visit(name, static_cast<std::uint64_t>(st.st_size));
  }
  ::closedir(dir);
  return true;
}

}  // namespace shelvix::platform
