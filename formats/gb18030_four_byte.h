#pragma once
// GB18030's four-byte forms, from a table: the same bytes on every system,
// whatever its own converters lack (Wine has no code page 54936).

#include <cstddef>
#include <string>
#include <string_view>

namespace shelvix {

// The four-byte GB18030 form: b1 0x81..0xFE, b2 0x30..0x39, b3 0x81..0xFE,
// b4 0x30..0x39, at `i` in `bytes`.
inline bool IsFourByteForm(std::string_view bytes, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
  return i + 3 < bytes.size() && at(0) >= 0x81 && at(0) <= 0xFE && at(1) >= 0x30 && at(1) <= 0x39 &&
         at(2) >= 0x81 && at(2) <= 0xFE && at(3) >= 0x30 && at(3) <= 0x39;
}

// The character of a four-byte form (see IsFourByteForm), or -1
// when the form stands for none.
long DecodeGb18030FourByteForm(std::string_view bytes);

// The four-byte form of `c`, or "" when GB18030 writes `c` in fewer bytes
// or `c` is no character.
std::string Gb18030FourByteForm(char32_t c);

}  // namespace shelvix
