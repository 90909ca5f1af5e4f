#include "catalog/book_directories.h"

#include <algorithm>

#include "formats/name_order.h"
#include "formats/paths.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// Where a folder stands on the disk, or failing that how it is spelt.
struct Place {
  std::vector<platform::DirIdentity> lineage;  // empty: not known
  std::string key;  // the walked directory, case folded as Windows folds it
};

bool Same(const Place& a, const Place& b) {
  if (!a.lineage.empty() && !b.lineage.empty()) return a.lineage.front() == b.lineage.front();
  return a.key == b.key;
}

bool Inside(const Place& inner, const Place& outer) {
  if (!inner.lineage.empty() && !outer.lineage.empty()) {
    return std::find(inner.lineage.begin() + 1, inner.lineage.end(), outer.lineage.front()) !=
           inner.lineage.end();
  }
  return inner.key.size() > outer.key.size() && inner.key.starts_with(outer.key) &&
         inner.key[outer.key.size()] == platform::kSeparator;
}

}  // namespace

std::string WalkedDirectory(const std::string& path) {
  return StripTrailingSeparator(platform::AbsolutePath(path));
}

std::optional<DirectoriesProblem> CheckBookDirectories(
    const std::vector<BookDirectory>& directories, bool catalogInBookDirectory) {
  if (directories.empty()) return DirectoriesProblem{DirectoriesFault::kEmpty};
  for (std::size_t i = 0; i < directories.size(); ++i) {
    if (directories[i].path.empty()) return DirectoriesProblem{DirectoriesFault::kEmpty, i};
  }
  if (catalogInBookDirectory && directories.size() > 1) {
    return DirectoriesProblem{DirectoriesFault::kSeveralHoldingTheCatalog};
  }
  std::vector<Place> places;
  for (const BookDirectory& directory : directories) {
    places.push_back({platform::DirectoryLineage(directory.path),
                      NameKeyIgnoringCase(WalkedDirectory(directory.path))});
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      if (Same(places[i], places[j]))
        return DirectoriesProblem{DirectoriesFault::kGivenTwice, i, j};
      if (Inside(places[j], places[i])) return DirectoriesProblem{DirectoriesFault::kInside, i, j};
      if (Inside(places[i], places[j])) return DirectoriesProblem{DirectoriesFault::kInside, j, i};
    }
  }
  for (std::size_t i = 0; i < directories.size(); ++i) {
    if (!platform::DirectoryExists(directories[i].path)) {
      return DirectoriesProblem{DirectoriesFault::kMissing, i};
    }
  }
  return std::nullopt;
}

}  // namespace shelvix
