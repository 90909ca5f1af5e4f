/*
 * Writes text with the bytes that may not stand in it as %XX, and can cut it to an end that fits a
 * limit once escaped.
 */
#include "backups/escaped_name.h"

#include <cstdio>

namespace shelvix {
namespace {

// Control characters below blank, and each of `unsafe`, as %XX.
std::string Escaped(std::string_view text, std::string_view unsafe) {
  std::string name;
  name.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xE5 would be negative and be taken for a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || unsafe.find(c) != std::string_view::npos) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      name += hex;
    } else {
      name += c;
    }
  }
  return name;
}

}  // namespace

std::string EscapedName(std::string_view text) { return Escaped(text, "\\/:*?\"<>|%"); }

std::string EscapedTail(std::string_view text, std::size_t limit) {
  std::size_t start = text.size();
  std::size_t size = 0;  // of the escaped tail from `start`
  while (start > 0) {
    // Counts bytes as escaped: with a limit of 4, "a:b" gives "%3Ab", as "b" takes 1 and ":" takes
    // 3.
    const std::size_t more = EscapedName(text.substr(start - 1, 1)).size();
    if (size + more > limit) break;
    size += more;
    --start;
  }
  // Not inside a character.
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  return EscapedName(text.substr(start));
}

std::string WithoutControlCharacters(std::string_view text) {
  // 0x7F is given by hand because Escaped itself covers only the control characters below 0x20.
  return Escaped(text, std::string_view("\x7F", 1));
}

}  // namespace shelvix
