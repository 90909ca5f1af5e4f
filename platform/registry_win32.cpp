// Windows: the registry through the wide API, read only.

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/error.h"
#include "platform/registry.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {
namespace {

struct KeyCloser {
  void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// The value of one view of the key; nullopt when the key or value is missing.
std::optional<std::string> ReadFromView(const std::wstring& keyPath, const std::wstring& name,
                                        std::string_view valueName, REGSAM view) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE | view, &opened) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  Key key(opened);
  DWORD type = 0;
  DWORD size = 0;
  if (::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw Error("Invalid data type for '" + std::string(valueName) + "'");
  }
  // The value may change between the two calls; ask again while it grows.
  std::wstring data;
  LSTATUS status;
  do {
    data.resize(size / sizeof(wchar_t) + 1);
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    status = ::RegQueryValueExW(key.get(), name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &size);
  } while (status == ERROR_MORE_DATA);
  if (status != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw Error("Invalid data type for '" + std::string(valueName) + "'");
  }
  // Stored strings need not end with their terminator, or may have several.
  data.resize(size / sizeof(wchar_t));
  while (!data.empty() && data.back() == L'\0') data.pop_back();
  return Utf8(data);
}

}  // namespace

std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view valueName) {
  // The reader names the key from the root ("\SOFTWARE\..."); the API wants
  // it relative to HKEY_LOCAL_MACHINE.
  const std::wstring key = Utf16(TrimKeyBackslashes(keyPath));
  const std::wstring name = Utf16(valueName);
  // The reader is a 32-bit program: its own view first.
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    if (auto value = ReadFromView(key, name, valueName, view)) return value;
  }
  return std::nullopt;
}

}  // namespace shelvix::platform
