// Linux: MemAvailable of /proc/meminfo, the kernel's own estimate, which
// counts the page cache it would drop; free pages alone where it is missing.

#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/memory.h"

namespace shelvix::platform {

std::uint64_t AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * pageSize : 0;
}

}  // namespace shelvix::platform
