#include "formats/library_line.h"

#include "formats/reader_files.h"
#include "formats/record.h"

namespace shelvix {

LibraryLine LibraryLine::Parse(std::string_view line) {
  return {GetField(line, kFieldSeparator, 1), GetField(line, kFieldSeparator, 2)};
}

CategoryLine CategoryLine::Parse(std::string_view line) {
  return {GetField(line, kFieldSeparator, 1), GetField(line, kFieldSeparator, 3)};
}

bool IsOwnLibraryLine(std::string_view line) {
  return LibraryLine::Parse(line).name == kOwnLibraryName;
}

}  // namespace shelvix
