/*
 * Searches records byte by byte, which suits UTF-8, where no multi-byte character contains "|", CR
 * or LF. In code page 936 "|" can be a character's second byte, so text is decoded before it is
 * split.
 */
#include "formats/record.h"

namespace shelvix {

std::string GetField(std::string_view record, std::string_view separator, int n) {
  // An empty separator would match at 0 each time and the loop would never use up the record.
  if (separator.empty()) return n == 1 ? std::string(record) : std::string();
  int i = 0;
  std::size_t found = record.find(separator);
  for (;;) {
    ++i;
    if (found == std::string_view::npos) break;
    if (i == n) return std::string(record.substr(0, found));
    record.remove_prefix(found + separator.size());
    found = record.find(separator);
  }
  return (!record.empty() && i == n) ? std::string(record) : std::string();
}

bool FieldCanHold(std::string_view text) {
  return text.find_first_of(kFieldBreaks) == std::string_view::npos;
}

std::string WithoutFieldBreaks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (kFieldBreaks.find(c) == std::string_view::npos) kept += c;
  }
  return kept;
}

}  // namespace shelvix
