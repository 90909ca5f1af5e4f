#pragma once
// The reader's local library as a two-level tree: libraries (level 0) in the
// order of liblist.dat, each followed by its categories (level 1) in the
// order of its bktree.dat. An entry's text is the whole line it came from.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace shelvix::editor {

// An entry, by its place in the order of loading.
using TreeNode = std::size_t;

class LibraryTree {
 public:
  TreeNode AddLibrary(std::string text);
  TreeNode AddCategory(TreeNode library, std::string text);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::string& Text(TreeNode node) const { return entries_.at(node).text; }
  std::optional<TreeNode> Parent(TreeNode node) const { return entries_.at(node).parent; }
  int Level(TreeNode node) const { return Parent(node) ? 1 : 0; }

 private:
  struct Entry {
    std::string text;
    std::optional<TreeNode> parent;
  };
  std::vector<Entry> entries_;
};

// Replaces the contents of `tree` with the libraries and categories below
// the local library directory `address`. A missing library list gives an
// empty tree; a library whose category tree cannot be opened ends the loading
// with Error("Cannot open file ..."), and `tree` keeps what was added before.
void LoadLibraryTree(const std::string& address, LibraryTree& tree);

// The catalog file of a category entry: the address, field 2 of its
// library's line and field 3 of its own line, joined as they stand.
std::string CategoryCatalogPath(const std::string& address, const LibraryTree& tree,
                                TreeNode category);

}  // namespace shelvix::editor
