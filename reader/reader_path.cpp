#include "reader/reader_path.h"

#include "platform/reader_paths.h"
#include "platform/registry.h"

namespace shelvix {

namespace {
constexpr std::string_view kReaderKey = "\\SOFTWARE\\SUPERSTAR\\SSREADER";
constexpr std::string_view kReaderPathValue = "Path";
}  // namespace

std::string GetReaderPath() {
  const auto recorded = platform::ReadMachineString(kReaderKey, kReaderPathValue);
  if (!recorded || recorded->empty()) return "";
  return platform::NativePathOfReaderPath(*recorded);
}

}  // namespace shelvix
