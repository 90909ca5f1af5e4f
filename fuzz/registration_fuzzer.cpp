// Any bytes as the reader's library list: a registration leaves one line of
// our library, last; every other library line stays, one whose name only
// begins with ours and one holding a NUL too; a second registration gives
// the same files as the first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/line_file.h"
#include "formats/reader_files.h"
#include "fuzz/fuzz_support.h"
#include "platform/atomic_save.h"
#include "platform/fs.h"
#include "reader/registration.h"

using namespace shelvix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string reader = fuzz::ScratchFolder() + "/reader";
  static const std::string libraryList = reader + "/local/liblist.dat";
  static const std::string catalog = fuzz::ScratchFolder() + "/bkList.dat";
  static const bool made = std::filesystem::create_directories(reader + "/local") || true;
  // The backups of the files each run replaces stay in the scratch folder.
  static const bool dataHome =
      ::setenv("XDG_DATA_HOME", (fuzz::ScratchFolder() + "/data").c_str(), 1) == 0;
  (void)made;
  (void)dataHome;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first half of the input is the catalog, the rest the library list.
  platform::ReplaceFileContents(catalog, bytes.substr(0, size / 2));
  platform::ReplaceFileContents(libraryList, bytes.substr(size / 2));
  const StringList before = LoadLines(libraryList);

  fuzz::Require(!AddToReader(reader, catalog).notice, "a notice was given");
  const StringList after = LoadLines(libraryList);
  fuzz::Require(!after.empty() && after.back() == kOwnLibraryLine, "our line is not last");
  StringList kept;
  // Ours are the lines whose text before the first "|" is our name.
  for (const std::string& line : before) {
    if (line.substr(0, line.find('|')) != kOwnLibraryName) kept.push_back(line);
  }
  kept.emplace_back(kOwnLibraryLine);
  fuzz::Require(after == kept, "another library's line was changed");
  fuzz::Require(LoadLines(reader + "/local/书目整理/bkList.dat") == LoadLines(catalog),
                "the catalog copy differs");

  const std::string firstList = platform::ReadWholeFile(libraryList);
  fuzz::Require(!AddToReader(reader, catalog).notice, "a notice was given");
  fuzz::Require(platform::ReadWholeFile(libraryList) == firstList, "registering twice differs");
  return 0;
}
