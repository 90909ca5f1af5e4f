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

// Appends the program's UTF-8 as UTF-16 units: a byte that is no UTF-8
// becomes the escape it stands for, an unpaired surrogate, so that the
// Win32 API, a toolkit's strings or a collator carry it and the text comes
// back as the same bytes.
template <typename Unit>
void AppendUtf16Of(std::basic_string<Unit>& out, std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const long c = ReadUtf8(utf8, pos);
    AppendUtf16(out, c < 0 ? kEscapeBase + static_cast<unsigned char>(utf8[start])
                           : static_cast<char32_t>(c));
  }
}

template <typename Unit>
std::basic_string<Unit> Utf16Of(std::string_view utf8) {
  std::basic_string<Unit> out;
  out.reserve(utf8.size());
  AppendUtf16Of(out, utf8);
  return out;
}

// UTF-16 units as the program's UTF-8; an unpaired surrogate is encoded as
// it stands (an escape comes back as its byte where the text is encoded).
template <typename Unit>
std::string Utf8Of(std::basic_string_view<Unit> utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = static_cast<char16_t>(utf16[i]);
    if (IsHighSurrogate(c) && i + 1 < utf16.size() &&
        IsLowSurrogate(static_cast<char16_t>(utf16[i + 1]))) {
      c = CombineSurrogates(c, static_cast<char16_t>(utf16[++i]));
    }
    AppendUtf8(out, c);
  }
  return out;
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
