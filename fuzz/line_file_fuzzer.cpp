// Any bytes as a line file: load, save and load again give the same lines,
// and a file already in the saved form is saved back byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/line_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/fs.h"

using namespace shelvix;

namespace {

// Every line ended by CR LF, no lone CR or LF, no NUL.
bool InSavedForm(const std::string& bytes) {
  if (bytes.find('\0') != std::string::npos) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return bytes.empty() || bytes.ends_with("\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static const std::string original = fuzz::ScratchFolder() + "/original.dat";
  static const std::string saved = fuzz::ScratchFolder() + "/saved.dat";
  platform::ReplaceFileContents(original, bytes, platform::Durability::kBatched);

  const StringList lines = LoadLines(original);
  SaveLines(lines, saved, platform::Durability::kBatched);
  fuzz::Require(LoadLines(saved) == lines, "load, save, load changed the lines");
  if (InSavedForm(bytes)) {
    fuzz::Require(platform::ReadWholeFile(saved) == bytes, "a saved-form file changed on saving");
  }
  return 0;
}
