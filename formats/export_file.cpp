#include "formats/export_file.h"

#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {

void ReplaceExportFile(const std::string& path, std::string_view bytes, std::string_view kindStart,
                       const std::string& refusal) {
  // A start that is empty would let any file pass.
  if (kindStart.empty() ||
      (platform::FileExists(path) &&
       !platform::ReadFileStart(path, kindStart.size()).starts_with(kindStart))) {
    throw Error(refusal);
  }
  platform::ReplaceFileContents(path, bytes);
}

}  // namespace shelvix
