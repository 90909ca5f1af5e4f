#pragma once
// GB18030's four-byte forms, from a table: the same bytes on every system,
// whatever its own converters lack (Wine has no code page 54936).

#include <string>
#include <string_view>

namespace shelvix::platform {

// The character of a four-byte form (see codepage::IsFourByteForm), or -1
// when the form stands for none.
long DecodeGb18030FourByteForm(std::string_view bytes);

// The four-byte form of `c`, or "" when GB18030 writes `c` in fewer bytes
// or `c` is no character.
std::string Gb18030FourByteForm(char32_t c);

}  // namespace shelvix::platform
