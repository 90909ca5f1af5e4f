// GetField against the plain reading of a record: split left to right at
// every occurrence of the separator and take the n-th piece.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/record.h"
#include "fuzz/fuzz_support.h"

using namespace shelvix;

namespace {

std::vector<std::string_view> Split(std::string_view record, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t at; (at = record.find(separator)) != std::string_view::npos;) {
    pieces.push_back(record.substr(0, at));
    record.remove_prefix(at + separator.size());
  }
  pieces.push_back(record);
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: n from -8 to 247; second: the separator's length, 1 to 4.
  const int n = static_cast<int>(data[0]) - 8;
  const std::size_t separatorSize = std::min<std::size_t>(1 + data[1] % 4, size - 2);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string_view separator = separatorSize ? rest.substr(0, separatorSize) : "|";
  const std::string_view record = rest.substr(separatorSize);

  const std::string field = GetField(record, separator, n);
  std::string expected;
  if (!record.empty() && !separator.empty() && n >= 1) {
    const auto pieces = Split(record, separator);
    if (static_cast<std::size_t>(n) <= pieces.size()) expected = pieces[n - 1];
  }
  fuzz::Require(field == expected, "GetField differs from splitting the record");
  return 0;
}
