#include "reader/reader_installation.h"

#include "formats/ascii_case.h"
#include "reader/reader_paths.h"

namespace shelvix {

namespace {
constexpr std::string_view kReaderKey = "\\SOFTWARE\\SUPERSTAR\\SSREADER";
constexpr std::string_view kReaderPathValue = "Path";

}  // namespace

RecordedReader FindRecordedReader() {
  const auto recorded = ReadReaderMachineString(kReaderKey, kReaderPathValue);
  if (!recorded || recorded->empty()) return {};
  if (auto native = NativePathOfReaderPath(*recorded)) return {std::move(*native), ""};
  // Only a path beginning with a drive letter can lie on an unmapped drive.
  const std::string drive{AsciiUpper(recorded->front()), ':'};
  return {"", "阅读器所在的驱动器" + drive + "在Wine中没有映射"};
}

std::string GetReaderPath() { return FindRecordedReader().path; }

}  // namespace shelvix
