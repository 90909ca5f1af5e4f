// Any bytes as a line file: load, save and load again give the same lines,
// a file already in the saved form is saved back byte for byte, and a NUL
// byte is kept where it stood.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "fuzz/fuzz_support.h"
#include "platform/atomic_save.h"
#include "platform/fs.h"

using namespace shelvix;

namespace {

// Every line ended by CR LF, no lone CR or LF; NULs are bytes of lines.
bool InSavedForm(const std::string& bytes) {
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
  platform::ReplaceFileContents(original, bytes);

  const StringList lines = LoadLines(original);
  SaveLines(lines, saved);
  fuzz::Require(LoadLines(saved) == lines, "load, save, load changed the lines");
  std::size_t nuls = 0;
  for (const std::string& line : lines) nuls += std::count(line.begin(), line.end(), '\0');
  fuzz::Require(nuls == static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0')),
                "a NUL was lost");
  if (InSavedForm(bytes)) {
    fuzz::Require(platform::ReadWholeFile(saved) == bytes, "a saved-form file changed on saving");
  }
  return 0;
}
