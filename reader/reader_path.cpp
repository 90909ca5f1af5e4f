/*
 * Reads the reader's recorded installation directory and converts it to a native path; a missing
 * or empty value skips the conversion.
 */
#include "reader/reader_path.h"

#include "library/reader_paths.h"

namespace shelvix {

namespace {
constexpr std::string_view kReaderKey = "\\SOFTWARE\\SUPERSTAR\\SSREADER";
constexpr std::string_view kReaderPathValue = "Path";
}  // namespace

std::string GetReaderPath() {
  const auto recorded = ReadReaderMachineString(kReaderKey, kReaderPathValue);
  if (!recorded || recorded->empty()) return "";
  return NativePathOfReaderPath(*recorded);
}

}  // namespace shelvix
