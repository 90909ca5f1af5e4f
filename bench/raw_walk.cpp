// The floor: every folder below ROOT opened and listed once with large
// getdents64 reads, entry types taken from the listing, no sorting and no
// stat. Prints the number of names matching "0*.pdg". Linux only.
//
//   shelvix-bench-floor ROOT

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

bool IsPage(const char* name) {
  const std::size_t n = std::strlen(name);
  return n >= 5 && name[0] == '0' && strncasecmp(name + n - 4, ".pdg", 4) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 64;
  }
  static char buffer[256 * 1024];
  std::vector<std::string> pending{argv[1]};
  long long pages = 0;
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long offset = 0; offset < n;) {
        const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + offset);
        offset += entry->d_reclen;
        if (entry->d_type == DT_DIR) {
          if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            pending.push_back(folder + "/" + entry->d_name);
          }
        } else {
          pages += IsPage(entry->d_name);
        }
      }
    }
    ::close(fd);
  }
  std::printf("%lld\n", pages);
  return 0;
}
