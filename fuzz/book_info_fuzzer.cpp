// Any bytes as an existing bookinfo.dat: the update sets the title and the
// page count, keeps every other line as it was, and a second update changes
// nothing more.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/book_info_writer.h"
#include "formats/line_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/atomic_save.h"
#include "platform/fs.h"

using namespace shelvix;

namespace {

// A new writer for each call, so a second update knows only what the file holds.
void UpdateBook(const std::string& directory, const std::string& name) {
  BookInfoWriter writer(1);
  writer.Update(directory, name, 250);
  writer.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string directory = fuzz::ScratchFolder();
  static const std::string name = "书";
  static const std::string path = directory + "/书/bookinfo.dat";
  // Made once per process, on the first input; `|| true` only lets the call serve as an
  // initializer.
  static const bool made = platform::MakeDirectory(directory + "/书") || true;
  (void)made;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Overwrites what the previous input left, so runs do not depend on each other.
  platform::ReplaceFileContents(path, bytes);
  const StringList before = LoadLines(path);

  UpdateBook(directory, name);
  const StringList after = LoadLines(path);
  // Must come before the loop, which indexes `after` by the positions of `before`.
  fuzz::Require(after.size() >= before.size() && after.size() <= before.size() + 2,
                "lines were lost or more than two added");
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Compared by position, so a line inserted in the middle would show as changes to those behind
    // it.
    if (after[i] != before[i]) {
      ++changed;
      fuzz::Require(after[i] == "书名=书" || after[i] == "页数=250", "an unrelated line changed");
    }
  }
  // Replaced and added lines share one allowance: an empty file gives 0 + 2, one with only an old
  // title 1 + 1.
  fuzz::Require(changed + (after.size() - before.size()) <= 2, "more than two lines set");
  // The checks so far would also pass if the update had written nothing.
  fuzz::Require(std::find(after.begin(), after.end(), "书名=书") != after.end(), "no title");
  fuzz::Require(std::find(after.begin(), after.end(), "页数=250") != after.end(), "no count");

  UpdateBook(directory, name);
  fuzz::Require(LoadLines(path) == after, "a second update changed the file");
  return 0;
}
