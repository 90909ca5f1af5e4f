#include "formats/message_texts.h"

namespace shelvix {

namespace {

// The ideographic space, comma and full stop, and the full-width forms of
// "!" to ".": the Chinese counterparts of the marks that get no ".". A
// system message of a Chinese Windows ends in "。".
bool EndsInFullWidthMark(std::string_view text) {
  if (text.size() < 3) return false;
  const std::string_view last = text.substr(text.size() - 3);
  const auto final = static_cast<unsigned char>(last[2]);
  return (last.starts_with("\xE3\x80") && final >= 0x80 && final <= 0x82) ||
         (last.starts_with("\xEF\xBC") && final >= 0x81 && final <= 0x8E);
}

}  // namespace

std::string FormatErrorBoxText(std::string_view message) {
  std::string text(message);
  // Compared as a byte: the last byte of any multi-byte character lies
  // above ".".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.' &&
      !EndsInFullWidthMark(text)) {
    text += '.';
  }
  return text;
}

}  // namespace shelvix
