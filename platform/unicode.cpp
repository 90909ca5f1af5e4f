/*
 * Converts code points to and from UTF-8 by hand and compares names by their upper-case forms.
 * NamesEqualIgnoringCase steps through both names with UpperCodePoint, which folds ASCII itself
 * and sends the rest through ReadUtf8 and UpperCase. Each read moves the caller's position
 * forward, even when decoding fails, so such loops end.
 */
#include "platform/unicode.h"

namespace shelvix::platform {

// No code is refused: the escape 0xDCFF takes the three-byte branch and becomes ED B3 BF.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

long ReadUtf8(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length;
  char32_t c;
  char32_t minimum;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, c = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, c = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, c = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return -1;
  }
  // Tested before the loop below reads on, so a sequence cut short never leads past the end.
  if (pos + length > text.size()) {
    ++pos;
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) {
      ++pos;
      return -1;
    }
    c = (c << 6) | (byte(k) & 0x3F);
  }
  // Overlong forms and codes beyond Unicode fail here: E0 80 80 gives 0, below 0x800, and F4 90 80
  // 80 gives 0x110000.
  if (c < minimum || c > 0x10FFFF) {
    ++pos;
    return -1;
  }
  pos += length;
  return static_cast<long>(c);
}

char32_t UpperCodePoint(std::string_view text, std::size_t& pos) {
  const unsigned char byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {  // page file names: no decoding, no table
    ++pos;
    return byte >= 'a' && byte <= 'z' ? byte - 32 : byte;
  }
  const std::size_t start = pos;
  const long c = ReadUtf8(text, pos);
  if (c < 0) return kEscapeBase + static_cast<unsigned char>(text[start]);
  return UpperCase(static_cast<char32_t>(c));
}

bool NamesEqualIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  // The positions advance separately, since two cases of a letter may differ in byte length.
  while (i < a.size() && j < b.size()) {
    if (UpperCodePoint(a, i) != UpperCodePoint(b, j)) return false;
  }
  return i == a.size() && j == b.size();
}

}  // namespace shelvix::platform
