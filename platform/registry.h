#pragma once
// Reading one string value below HKEY_LOCAL_MACHINE: the Windows registry on
// Windows, the registry file of the Wine prefix on POSIX.

#include <optional>
#include <string>
#include <string_view>

namespace shelvix::platform {

// The string value `valueName` of the key `keyPath` (for example
// "\SOFTWARE\SUPERSTAR\SSREADER") below HKEY_LOCAL_MACHINE, read without
// creating anything; the 32-bit view first, then the 64-bit one. nullopt when
// the key or the value is missing. Throws Error("Invalid data type for
// '<valueName>'") when the value is not a string.
std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view valueName);

}  // namespace shelvix::platform
