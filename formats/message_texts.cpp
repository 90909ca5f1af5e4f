#include "formats/message_texts.h"

namespace shelvix {

std::string FormatErrorBoxText(std::string_view message) {
  std::string text(message);
  // Compared as a byte: the last byte of any multi-byte character, in code
  // page 936 as in UTF-8, lies above ".".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace shelvix
