/*
 * Reads the library list, then the category tree in each library's folder, into one flat list of
 * entries where a category holds its library's index; a category's catalog path is later built
 * from both texts.
 */
#include "editor/library_tree.h"

#include "formats/library_line.h"
#include "formats/line_file.h"
#include "formats/reader_files.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"

namespace shelvix::editor {

TreeNode LibraryTree::AddLibrary(std::string text) {
  entries_.push_back({std::move(text), std::nullopt});
  // The node is the new entry's index, so the first one added is 0.
  return entries_.size() - 1;
}

TreeNode LibraryTree::AddCategory(TreeNode library, std::string text) {
  entries_.push_back({std::move(text), library});
  return entries_.size() - 1;
}

void LoadLibraryTree(const std::string& address, LibraryTree& tree) {
  tree = LibraryTree();
  const std::string libraryList = ReaderFilePath(address, "\\" + std::string(kLibraryListFileName));
  // Without a list the tree stays empty, its old entries already dropped, and no error is raised.
  if (!platform::FileExists(libraryList)) return;
  for (std::string& library : LoadLines(libraryList)) {
    const std::string categoryTree = ReaderFilePath(
        address, LibraryLine::Parse(library).folder + std::string(kCategoryTreeFileName));
    // Moves the text away, so the path above has to be taken from it first.
    const TreeNode node = tree.AddLibrary(std::move(library));
    for (std::string& category : LoadLines(categoryTree))
      tree.AddCategory(node, std::move(category));
  }
}

std::string CategoryCatalogPath(const std::string& address, const LibraryTree& tree,
                                TreeNode category) {
  // A library node has no parent, so value() throws for one.
  const TreeNode library = tree.Parent(category).value();
  return ReaderFilePath(address, LibraryLine::Parse(tree.Text(library)).folder +
                                     CategoryLine::Parse(tree.Text(category)).catalogFile);
}

}  // namespace shelvix::editor
