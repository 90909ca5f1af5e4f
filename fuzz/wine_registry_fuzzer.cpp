// Any bytes as a Wine registry file: the reader's key is looked up without
// crashing, and a value written by the rules of the format is read back
// whatever text surrounds it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "reader/wine_registry_file.h"

using namespace shelvix;

namespace {

constexpr std::string_view kKey = "Software\\SuperStar\\SSReader";

// The text as a quoted string of the file: backslash and quote escaped,
// everything but printable ASCII as \xHHHH UTF-16 units.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      quoted += '\\';
      quoted += c;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)FindRegistryFileValue(text, kKey, "Path");
  (void)FindRegistryFileValue(text, "", "");

  // The input's printable ASCII as a value, between two halves of noise that
  // cannot open a section of their own.
  std::string value;
  for (const char c : text) {
    if (c >= 0x20 && c < 0x7F) value += c;
  }
  std::string noise(text.substr(0, size / 2));
  for (char& c : noise) {
    if (c == '[' || c == '\n' || c == '\r') c = ' ';
  }
  const std::string file = "WINE REGISTRY Version 2\n;; " + noise +
                           "\n\n[Software\\\\SuperStar\\\\SSReader] 1\n\"Path\"=" + Quoted(value) +
                           "\n\n[Other] 2\n\"Path\"=\"elsewhere\"\n";
  const auto found = FindRegistryFileValue(file, kKey, "path");
  fuzz::Require(found && found->type == kRegistryString && found->text == value,
                "a well-formed value was not read back");
  return 0;
}
