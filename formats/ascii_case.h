#pragma once
// Letter case of ASCII letters only: the names these compare (registry keys,
// bookinfo.dat names, page-file extensions) are matched so by the reader,
// and other bytes of a UTF-8 text must stay as they are.

#include <cstddef>
#include <string_view>

namespace shelvix {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace shelvix
