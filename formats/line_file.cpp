#include "formats/line_file.h"

#include "formats/codepage.h"
#include "platform/atomic_save.h"
#include "platform/fs.h"

namespace shelvix {

StringList SplitLines(std::string_view text) {
  StringList lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // Only CR LF is one line end; LF CR is two.
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string JoinLines(const StringList& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

StringList DecodeLines(std::string_view bytes) { return SplitLines(DecodeCp936(bytes)); }

std::string EncodeLines(const StringList& lines) { return EncodeCp936(JoinLines(lines)); }

StringList LoadLines(const std::string& path) { return DecodeLines(platform::ReadWholeFile(path)); }

void SaveLines(const StringList& lines, const std::string& path) {
  platform::ReplaceFileContents(path, EncodeLines(lines));
}

}  // namespace shelvix
