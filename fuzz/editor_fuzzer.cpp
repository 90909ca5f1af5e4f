// The catalog editor on arbitrary files: a catalog of any bytes opened in
// the grid and saved gives six fields per kept row and is stable from the
// first save on; a library list and category tree of any bytes give a tree
// whose libraries are the list's lines in order, or stop with an Error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/book_grid.h"
#include "editor/library_tree.h"
#include "formats/codepage.h"
#include "formats/line_file.h"
#include "formats/record.h"
#include "fuzz/fuzz_support.h"
#include "platform/atomic_save.h"
#include "platform/error.h"

using namespace shelvix;

namespace {

void CheckGrid(std::string_view bytes) {
  editor::BookGrid grid = editor::BookGrid::FromBytes(bytes);
  fuzz::Require(grid.size() == SplitLines(DecodeCp936(bytes)).size(), "one record per line");
  fuzz::Require(grid.Bytes() == bytes, "an unedited catalog saves byte for byte");
  std::size_t kept = 0;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    grid.SetField(i, CatalogField::author, "某人");
    kept += !grid.Records()[i].BookName().empty();
  }
  const editor::BookGrid saved = editor::BookGrid::FromBytes(grid.Bytes());
  fuzz::Require(saved.size() == kept, "one record per edited row with a book name");
  for (const CatalogRecord& record : saved.Records()) {
    fuzz::Require(record.Author() == "某人", "an edited record keeps its edit");
  }
  fuzz::Require(saved.Bytes() == grid.Bytes(), "a saved catalog opens and saves unchanged");
}

void CheckTree(std::string_view libraryList, std::string_view categoryTree) {
  const std::string& address = fuzz::ScratchFolder();
  platform::ReplaceFileContents(address + "/liblist.dat", libraryList);
  // Every library line names its folder as it stands; the one category
  // tree sits where the empty folder name puts it.
  platform::ReplaceFileContents(address + "bktree.dat", categoryTree);
  const StringList libraries = LoadLines(address + "/liblist.dat");
  editor::LibraryTree tree;
  try {
    editor::LoadLibraryTree(address, tree);
  } catch (const Error&) {
    // A library whose category tree is missing ends the loading there.
  }
  std::size_t library = 0;
  for (editor::TreeNode node = 0; node < tree.size(); ++node) {
    if (tree.Level(node) != 0) continue;
    fuzz::Require(library < libraries.size() && tree.Text(node) == libraries[library],
                  "libraries stand in the order of the list, with their whole lines");
    ++library;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckGrid(input);
  // The first byte splits the rest into a library list and a category tree.
  if (size > 1) {
    const std::size_t split = 1 + data[0] % (size - 1);
    CheckTree(input.substr(1, split - 1), input.substr(split));
  }
  return 0;
}
