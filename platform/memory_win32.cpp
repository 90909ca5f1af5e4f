// Windows: the available physical memory GlobalMemoryStatusEx reports.

#include <windows.h>

#include "platform/memory.h"

namespace shelvix::platform {

std::uint64_t AvailableMemory() {
  MEMORYSTATUSEX status;
  status.dwLength = sizeof status;
  return ::GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

}  // namespace shelvix::platform
