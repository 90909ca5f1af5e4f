// Windows: UTF-8 and UTF-16 converted by hand, since MultiByteToWideChar
// replaces unpaired surrogates, which Windows names may hold.

#include "platform/utf16_win32.h"

#include "platform/unicode.h"

namespace shelvix::platform {

std::wstring Utf16(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    long c = ReadUtf8(utf8, pos);
    // A byte that is no UTF-8 becomes the escape it stands for in decoded
    // code page 936 text.
    if (c < 0) c = kEscapeBase + static_cast<unsigned char>(utf8[start]);
    AppendUtf16(out, static_cast<char32_t>(c));
  }
  return out;
}

std::string Utf8(std::wstring_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = static_cast<char16_t>(utf16[i]);
    if (IsHighSurrogate(c) && i + 1 < utf16.size()) {
      const char32_t next = static_cast<char16_t>(utf16[i + 1]);
      if (IsLowSurrogate(next)) {
        c = CombineSurrogates(c, next);
        ++i;
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace shelvix::platform
