#pragma once
// The Unicode forms the operating system's interfaces speak: UTF-8 names on
// POSIX, UTF-16 on Windows. The layers above code their text with the same
// helpers.

#include <cstdint>
#include <string>
#include <string_view>

namespace shelvix::platform {

// A byte b (0x80..0xFF) that is no valid text travels as the code point
// 0xDC00 + b, an unpaired low surrogate, so that it comes back as the byte.
inline constexpr char32_t kEscapeBase = 0xDC00;
inline bool IsEscape(char32_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

void AppendUtf8(std::string& out, char32_t c);

// Reads one code point at `pos`, advancing it. Encoded surrogates are
// accepted (they carry escapes); a byte that starts no valid sequence yields
// -1 and advances by one, so the caller can write it through unchanged.
long ReadUtf8(std::string_view text, std::size_t& pos);

inline bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point of a surrogate pair.
inline char32_t CombineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends `c` as one UTF-16 unit or a surrogate pair; `Unit` is char16_t or
// wchar_t.
template <typename Unit>
void AppendUtf16(std::basic_string<Unit>& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<Unit>(c);
  } else {
    out += static_cast<Unit>(0xD7C0 + (c >> 10));
    out += static_cast<Unit>(0xDC00 | (c & 0x3FF));
  }
}

// The simple upper-case mapping of a code point, as the system's tables give
// it (ICU on POSIX, the Windows tables on Windows).
char32_t UpperCase(char32_t c);

// The upper-case form of the code point at `pos`, as Windows folds the
// letters of names, advancing `pos`; a byte that is no UTF-8 stands for its
// escape, as it does in decoded text.
char32_t UpperCodePoint(std::string_view text, std::size_t& pos);

// True when `a` and `b` are one name to Windows (and to Wine, which matches
// names so on POSIX file systems). Bytes that are no UTF-8 compare as
// themselves.
bool NamesEqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace shelvix::platform
