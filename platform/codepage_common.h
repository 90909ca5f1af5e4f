#pragma once
// Pieces of the code page 936 codec that every backend shares: the escapes
// that carry invalid bytes through UTF-8, and a tolerant UTF-8 reader.

#include <cstdint>
#include <string>
#include <string_view>

namespace shelvix::platform::codepage {

// An invalid byte b (0x80..0xFF) travels as the code point 0xDC00 + b.
inline constexpr char32_t kEscapeBase = 0xDC00;
inline bool IsEscape(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

void AppendUtf8(std::string& out, char32_t c);

// Reads one code point at `pos`, advancing it. Encoded surrogates are
// accepted (they carry escapes); a byte that starts no valid sequence yields
// -1 and advances by one, so the caller can write it through unchanged.
long ReadUtf8(std::string_view text, std::size_t& pos);

// The four-byte GB18030 form: b1 0x81..0xFE, b2 0x30..0x39, b3 0x81..0xFE,
// b4 0x30..0x39.
inline bool IsFourByteForm(std::string_view bytes, std::size_t i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
  return i + 3 < bytes.size() && at(0) >= 0x81 && at(0) <= 0xFE && at(1) >= 0x30 &&
         at(1) <= 0x39 && at(2) >= 0x81 && at(2) <= 0xFE && at(3) >= 0x30 && at(3) <= 0x39;
}

// What each backend supplies, asked once per character while the lookup
// tables are built and for four-byte forms afterwards. All are strict: no
// substitute characters, no best-fit mappings; safe to call from any thread.
//
// The single character that one or two bytes of code page 936 decode to, or -1.
long DecodeCp936Unit(std::string_view bytes);
// The one or two bytes code page 936 writes for `c`, or "" when it has none.
std::string EncodeCp936Unit(char32_t c);
// The character a GB18030 four-byte form decodes to, or -1.
long DecodeGb18030FourByte(std::string_view bytes);
// The GB18030 four-byte form of `c`, or "" when it has none.
std::string EncodeGb18030FourByte(char32_t c);

}  // namespace shelvix::platform::codepage
