// Windows: code page 936 through the system's own tables, asked strictly:
// MB_ERR_INVALID_CHARS refuses invalid bytes and WC_NO_BEST_FIT_CHARS with
// the default-character flag refuses substitutes.

#include <windows.h>

#include "platform/codepage_common.h"
#include "platform/gb18030_four_byte.h"

namespace shelvix::platform::codepage {
namespace {

constexpr UINT kCp936 = 936;

long DecodeOne(UINT codePage, std::string_view bytes) {
  wchar_t out[4];
  const int n = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), out, 4);
  if (n == 1 && (out[0] < 0xD800 || out[0] > 0xDFFF)) return out[0];
  if (n == 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF && out[1] >= 0xDC00 && out[1] <= 0xDFFF) {
    return 0x10000 + ((static_cast<long>(out[0]) - 0xD800) << 10) + (out[1] - 0xDC00);
  }
  return -1;
}

int AsUtf16(char32_t c, wchar_t (&units)[2]) {
  if (c < 0x10000) {
    units[0] = static_cast<wchar_t>(c);
    return 1;
  }
  units[0] = static_cast<wchar_t>(0xD7C0 + (c >> 10));
  units[1] = static_cast<wchar_t>(0xDC00 | (c & 0x3FF));
  return 2;
}

}  // namespace

long DecodeCp936Unit(std::string_view bytes) { return DecodeOne(kCp936, bytes); }

std::string EncodeCp936Unit(char32_t c) {
  wchar_t units[2];
  const int length = AsUtf16(c, units);
  char out[8];
  BOOL substituted = FALSE;
  const int n = ::WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, units, length, out,
                                      sizeof out, nullptr, &substituted);
  if (n <= 0 || substituted) return {};
  return std::string(out, n);
}

// Windows' own code page 54936 is missing under Wine; the table gives the
// bytes the POSIX build writes, on every system.
long DecodeGb18030FourByte(std::string_view bytes) { return DecodeGb18030FourByteForm(bytes); }

std::string EncodeGb18030FourByte(char32_t c) { return Gb18030FourByteForm(c); }

}  // namespace shelvix::platform::codepage
