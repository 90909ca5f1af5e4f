#pragma once
// The system's own code page 936 tables, asked one character at a time and
// strictly: no substitute characters, no best-fit mappings. The lossless
// codec (formats/codepage.h) is built on them. Safe from any thread.

#include <string>
#include <string_view>

namespace shelvix::platform {

// The single character that one or two bytes of code page 936 decode to, or -1.
long DecodeCp936Unit(std::string_view bytes);
// The one or two bytes code page 936 writes for `c`, or "" when it has none.
std::string EncodeCp936Unit(char32_t c);

}  // namespace shelvix::platform
