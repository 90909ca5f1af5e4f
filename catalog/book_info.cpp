#include "catalog/book_info.h"

#include "library/ascii_case.h"
#include "library/line_file.h"
#include "library/paths.h"
#include "library/reader_files.h"
#include "library/reader_paths.h"
#include "platform/fs.h"

namespace shelvix {

void SetValue(StringList& lines, std::string_view name, std::string_view value) {
  std::string line(name);
  line.append("=").append(value);
  for (std::string& existing : lines) {
    const std::size_t equals = existing.find('=');
    if (equals != std::string::npos &&
        EqualsIgnoringAsciiCase(std::string_view(existing).substr(0, equals), name)) {
      existing = std::move(line);
      return;
    }
  }
  lines.push_back(std::move(line));
}

StringList NewBookInfoLines(std::string_view bookName, long long pageCount) {
  return {
      "[General Information]",
      "书名=" + std::string(bookName),
      "作者=Foldwren",
      "页数=" + std::to_string(pageCount),
      "SS号=0",
  };
}

void UpdateBookInfo(const std::string& directory, const std::string& name, long long pageCount) {
  // Whatever the case of an existing file's name, it is the one the reader
  // opens, so it is updated rather than joined by a second spelling.
  const std::string path =
      ReaderFilePath(JoinPath(directory, name), "\\" + std::string(kBookInfoFileName));
  StringList lines;
  if (platform::FileExists(path)) {
    lines = LoadLines(path);
    SetValue(lines, "书名", name);
    SetValue(lines, "页数", std::to_string(pageCount));
  } else {
    lines = NewBookInfoLines(name, pageCount);
  }
  // One book's file among thousands: flushed in one batch after the scan.
  SaveLines(lines, path, platform::Durability::kBatched);
}

}  // namespace shelvix
