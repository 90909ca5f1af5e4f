#pragma once
// HKEY_LOCAL_MACHINE of a Wine prefix: the text file system.reg in it.

#include <optional>
#include <string>
#include <string_view>

namespace shelvix {

// The string value `valueName` of the key `keyPath` (for example
// "\SOFTWARE\SUPERSTAR\SSREADER") in the prefix's system.reg, as a Windows
// program of the prefix reads it: the 32-bit view first, then the plain key.
// nullopt when the prefix, its file, the key or the value is missing. Throws
// Error("Invalid data type for '<valueName>'") when the value is not a string.
std::optional<std::string> ReadWineMachineString(const std::string& prefix,
                                                 std::string_view keyPath,
                                                 std::string_view valueName);

}  // namespace shelvix
