#include "formats/line_file.h"

#include <algorithm>

#include "formats/codepage.h"
#include "formats/line_file_save.h"
#include "platform/atomic_save.h"
#include "platform/fs.h"

namespace shelvix {

std::vector<std::string_view> LinesWithEnds(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // The next LF, and a CR before it, found with the library's fast
    // search: a catalog of 100,000 lines is some megabytes.
    const std::size_t lf = std::min(text.find('\n', start), text.size());
    std::size_t i = std::min(text.substr(0, lf).find('\r', start), lf);
    if (i == text.size()) {
      lines.push_back(text.substr(start));
      break;
    }
    // Only CR LF is one line end; LF CR is two.
    i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    lines.push_back(text.substr(start, i - start));
    start = i;
  }
  return lines;
}

std::size_t LineEndSize(std::string_view line) {
  if (line.ends_with("\r\n")) return 2;
  return line.ends_with('\r') || line.ends_with('\n') ? 1 : 0;
}

StringList SplitLines(std::string_view text) {
  StringList lines;
  for (const std::string_view line : LinesWithEnds(text)) {
    lines.emplace_back(line.substr(0, line.size() - LineEndSize(line)));
  }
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
