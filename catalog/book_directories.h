#pragma once
// The book directories of one Start command, and what keeps them from being
// scanned into one catalog: the one check the window and the command line
// both make, each wording it its own way.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace shelvix {

struct BookDirectory {
  std::string path;  // the native directory, as typed or made from what was typed
  // What the user typed for it, as messages show it; empty: path.
  std::string shown;

  const std::string& Shown() const { return shown.empty() ? path : shown; }
};

// The directory a walk starts from: absolute, since the reader cannot
// resolve a relative url, and without a trailing separator.
std::string WalkedDirectory(const std::string& path);

enum class DirectoriesFault {
  kEmpty,  // `first` names no folder (an empty argument or list entry), or none is given
  // The catalog is to go into the book directory, and there are several.
  kSeveralHoldingTheCatalog,
  kGivenTwice,  // `second` is the folder `first` is
  kInside,      // `second` lies inside `first`
  kMissing,     // `first` is no existing directory
};

struct DirectoriesProblem {
  DirectoriesFault fault;
  std::size_t first = 0;  // positions in the directories checked
  std::size_t second = 0;
};

// The first reason, in the order of DirectoriesFault, why `directories`
// cannot be scanned into one catalog; none when they can. Folders are the
// same, or one inside the other, by their identity on the disk, whatever
// links or spellings lead to them; where a folder's identity cannot be had
// (one that does not exist), by its spelling, compared as Windows compares
// names.
std::optional<DirectoriesProblem> CheckBookDirectories(
    const std::vector<BookDirectory>& directories, bool catalogInBookDirectory);

}  // namespace shelvix
