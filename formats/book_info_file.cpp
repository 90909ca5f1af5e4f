#include "formats/book_info_file.h"

#include <string>

#include "formats/reader_files.h"

namespace shelvix {
namespace {

std::string Line(std::string_view name, std::string_view value) {
  std::string line(name);
  line.append("=").append(value);
  return line;
}

}  // namespace

StringList NewBookInfoLines(std::string_view bookName, long long pageCount) {
  return {
      std::string(kBookInfoSection),
      Line(kBookInfoTitle, bookName),
      Line(kBookInfoAuthor, kUnknownAuthor),
      Line(kBookInfoPages, std::to_string(pageCount)),
      Line(kBookInfoSsNumber, kUnknownSsNumber),
  };
}

}  // namespace shelvix
