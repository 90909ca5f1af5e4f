// Windows: code page 936 through the system's own tables, asked strictly:
// MB_ERR_INVALID_CHARS refuses invalid bytes and WC_NO_BEST_FIT_CHARS with
// the default-character flag refuses substitutes.

#include <windows.h>

#include "platform/cp936_units.h"
#include "platform/unicode.h"

namespace shelvix::platform {
namespace {

constexpr UINT kCp936 = 936;

// Yields a code point only when the bytes form exactly one character; invalid or empty input makes
// the conversion return 0, which ends in -1.
long DecodeOne(UINT codePage, std::string_view bytes) {
  wchar_t out[4];
  const int n = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                      static_cast<int>(bytes.size()), out, 4);
  const char32_t first = static_cast<char16_t>(out[0]);
  if (n == 1 && !IsSurrogate(first)) return static_cast<long>(first);
  // Two units count only as a surrogate pair: "AB" also gives n == 2, but 0x41 is no high
  // surrogate, so it yields -1.
  if (n == 2 && IsHighSurrogate(first) && IsLowSurrogate(static_cast<char16_t>(out[1]))) {
    return static_cast<long>(CombineSurrogates(first, static_cast<char16_t>(out[1])));
  }
  return -1;
}

}  // namespace

long DecodeCp936Unit(std::string_view bytes) { return DecodeOne(kCp936, bytes); }

std::string EncodeCp936Unit(char32_t c) {
  std::wstring units;
  AppendUtf16(units, c);
  char out[8];
  BOOL substituted = FALSE;
  const int n =
      ::WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, units.data(),
                            static_cast<int>(units.size()), out, sizeof out, nullptr, &substituted);
  // An unmapped character still gives a positive n for the default character written, so the flag
  // must be checked too.
  if (n <= 0 || substituted) return {};
  return std::string(out, n);
}

}  // namespace shelvix::platform
