#pragma once
// The Windows registry: one string value below HKEY_LOCAL_MACHINE. On POSIX
// the reader's registry is a file of its Wine prefix (reader/wine_registry.h).

#include <optional>
#include <string>
#include <string_view>

namespace shelvix::platform {

// A key path without the backslashes around it: "\SOFTWARE\X\" -> "SOFTWARE\X",
// the form both the Windows API and Wine's registry files take.
inline std::string_view TrimKeyBackslashes(std::string_view keyPath) {
  while (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
  while (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
  return keyPath;
}

#ifdef _WIN32
// The string value `valueName` of the key `keyPath` (for example
// "\SOFTWARE\SUPERSTAR\SSREADER") below HKEY_LOCAL_MACHINE, read without
// creating anything; the 32-bit view first, then the 64-bit one. nullopt when
// the key or the value is missing. Throws Error("Invalid data type for
// '<valueName>'") when the value is not a string.
std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view valueName);
#endif

}  // namespace shelvix::platform
