#pragma once
// The text registry files of a Wine prefix (system.reg, user.reg), read
// without any system call so that any bytes can be fed to it.
//
// The part of the format read here:
//   [Software\\SuperStar\\SSReader] 1700000000   a key, relative to the file's root
//   "Path"="C:\\Program Files\\SSReader"        REG_SZ
//   "Path"=str(2):"%ProgramFiles%\\SSReader"   REG_EXPAND_SZ (str(N): type N)
//   "Count"=dword:0000002a                      REG_DWORD
//   "Blob"=hex:01,02,\                          REG_BINARY, continued on
//     03                                        the next line after "\"
//   "Text"=hex(1):41,00,00,00                   type 1 given as UTF-16LE bytes
//   @="..."                                     the key's default value
// Strings escape "\\", "\"", \n \r \t \a \b \e \f \v, \xHHHH (UTF-16 code
// unit, one to four hex digits) and \ooo (octal); key names escape the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shelvix {

inline constexpr std::uint32_t kRegistryString = 1;        // REG_SZ
inline constexpr std::uint32_t kRegistryExpandString = 2;  // REG_EXPAND_SZ

struct RegistryFileValue {
  std::uint32_t type = 0;
  // The decoded text (UTF-8) when the type is 1 or 2, trailing NULs removed;
  // empty for other types.
  std::string text;
};

// The value `valueName` ("" for the default value, "@" in the file) of the key
// `keyPath` ("Software\SuperStar\SSReader", single backslashes, no leading
// one) in the text of a registry file. Key and value names are compared
// without regard to ASCII case. nullopt when the key or the value is not
// there; a line that cannot be read is passed over as if it were absent.
std::optional<RegistryFileValue> FindRegistryFileValue(std::string_view fileText,
                                                       std::string_view keyPath,
                                                       std::string_view valueName);

}  // namespace shelvix
