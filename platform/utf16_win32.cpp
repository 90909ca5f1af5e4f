// Windows: UTF-8 and UTF-16 converted by hand, since MultiByteToWideChar
// replaces unpaired surrogates, which Windows names may hold.

#include "platform/utf16_win32.h"

#include "platform/codepage_common.h"

namespace shelvix::platform {

std::wstring Utf16(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    long c = codepage::ReadUtf8(utf8, pos);
    // A byte that is no UTF-8 becomes the escape it stands for in decoded
    // code page 936 text.
    if (c < 0) c = codepage::kEscapeBase + static_cast<unsigned char>(utf8[start]);
    if (c < 0x10000) {
      out += static_cast<wchar_t>(c);
    } else {
      out += static_cast<wchar_t>(0xD7C0 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 | (c & 0x3FF));
    }
  }
  return out;
}

std::string Utf8(std::wstring_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = static_cast<char16_t>(utf16[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size()) {
      const char32_t next = static_cast<char16_t>(utf16[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      }
    }
    codepage::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace shelvix::platform
