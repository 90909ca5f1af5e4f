#include "catalog/book_info.h"

#include <algorithm>

#include "formats/ascii_case.h"
#include "formats/book_info_file.h"
#include "formats/line_file.h"
#include "formats/name_order.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"

namespace shelvix {
namespace {

// Whatever the case of an existing file's name, it is the one the reader
// opens, so it is read and updated rather than joined by a second spelling.
std::string BookInfoPath(const std::string& bookFolder) {
  return ReaderFilePath(bookFolder, "\\" + std::string(kBookInfoFileName));
}

template <typename Lines>
auto FindLine(Lines& lines, std::string_view name) {
  // Only the text before the first '=' is the name; a line without one, such as a section line,
  // never matches.
  return std::find_if(lines.begin(), lines.end(), [name](const std::string& line) {
    const std::size_t equals = line.find('=');
    return equals != std::string::npos &&
           EqualsIgnoringAsciiCase(std::string_view(line).substr(0, equals), name);
  });
}

}  // namespace

void SetValue(StringList& lines, std::string_view name, std::string_view value) {
  // Composed before any line changes, so `value` may be a view into `lines`, as FindValue returns.
  std::string line(name);
  line.append("=").append(value);
  const auto existing = FindLine(lines, name);
  if (existing != lines.end()) {
    *existing = std::move(line);
  } else {
    lines.push_back(std::move(line));
  }
}

std::optional<std::string_view> FindValue(const StringList& lines, std::string_view name) {
  const auto line = FindLine(lines, name);
  if (line == lines.end()) return std::nullopt;
  // Cuts at the first '=': "a=b=c" gives "b=c". The view points into `lines`.
  return std::string_view(*line).substr(line->find('=') + 1);
}

BookInfoFile ReadBookInfo(const std::string& bookFolder, const std::optional<StringList>& listed) {
  BookInfoFile file;
  if (listed) {
    file.path = JoinPath(bookFolder, SpellingIgnoringCase(kBookInfoFileName, *listed));
    file.folderListed = true;
  } else {
    file.path = BookInfoPath(bookFolder);
  }
  file.exists = platform::FileExists(file.path);
  if (!file.exists) return file;
  try {
    file.bytes = platform::ReadWholeFile(file.path);
    file.lines = DecodeLines(file.bytes);
  } catch (const Error&) {
    file.failure = std::current_exception();
  }
  return file;
}

BookInfoUpdate PlanBookInfoUpdate(BookInfoFile file, const std::string& name, long long pageCount) {
  if (file.failure) std::rethrow_exception(file.failure);
  BookInfoUpdate update;
  update.path = std::move(file.path);
  update.folderListed = file.folderListed;
  if (file.exists) {
    update.lines = std::move(file.lines);
    SetValue(update.lines, kBookInfoTitle, name);
    SetValue(update.lines, kBookInfoPages, std::to_string(pageCount));
  } else {
    update.lines = NewBookInfoLines(name, pageCount);
  }
  std::string bytes = EncodeLines(update.lines);
  if (!file.exists || bytes != file.bytes) update.bytes = std::move(bytes);
  return update;
}

}  // namespace shelvix
