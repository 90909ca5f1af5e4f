// Windows: the attributes the file system keeps with the name.

#include <windows.h>

#include "platform/file_size.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {

std::optional<std::uint64_t> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(Utf16(path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace shelvix::platform
