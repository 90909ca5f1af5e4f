// Windows: case mappings from the system's invariant tables.
#include <windows.h>

#include "platform/unicode.h"

namespace shelvix::platform {

char32_t UpperCase(char32_t c) {
  std::wstring units;
  AppendUtf16(units, c);
  wchar_t upper[4];
  // The length passed leaves out the terminator, so n counts mapped units alone: 1, or 2 for a
  // pair.
  const int n = ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, units.data(),
                                static_cast<int>(units.size()), upper, 4, nullptr, nullptr, 0);
  if (n == 1 && !IsSurrogate(static_cast<char16_t>(upper[0])))
    return static_cast<char16_t>(upper[0]);
  if (n == 2 && IsHighSurrogate(static_cast<char16_t>(upper[0])) &&
      IsLowSurrogate(static_cast<char16_t>(upper[1]))) {
    return CombineSurrogates(static_cast<char16_t>(upper[0]), static_cast<char16_t>(upper[1]));
  }
  // A failed call (n is 0) or a lone surrogate ends here, so an escape such as 0xDCFF keeps its
  // value.
  return c;
}

}  // namespace shelvix::platform
