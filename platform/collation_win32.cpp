// Windows: the sort keys of the Chinese locale, which order texts as
// CompareStringEx does for that locale.
#include <windows.h>

#include "platform/collation.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {

std::string ChineseSortKey(std::string_view utf8) {
  const std::wstring units = Utf16(utf8);
  if (units.empty()) return {};
  const int size = ::LCMapStringEx(L"zh-CN", LCMAP_SORTKEY, units.data(),
                                   static_cast<int>(units.size()), nullptr, 0, nullptr, nullptr, 0);
  if (size <= 0) return std::string(utf8);
  std::string key(static_cast<std::size_t>(size), '\0');
  const int written =
      ::LCMapStringEx(L"zh-CN", LCMAP_SORTKEY, units.data(), static_cast<int>(units.size()),
                      reinterpret_cast<LPWSTR>(key.data()), size, nullptr, nullptr, 0);
  if (written <= 0) return std::string(utf8);
  // The key ends with a NUL byte of its own, which orders nothing.
  key.resize(static_cast<std::size_t>(written) - 1);
  return key;
}

}  // namespace shelvix::platform
