#pragma once
// A rescan that would drop most books of the catalog it replaces: a book
// directory that is not mounted, or the wrong one, looks like a collection
// whose books are gone.

#include <cstddef>
#include <optional>
#include <string>

#include "formats/string_list.h"

namespace shelvix {

// Catalogs smaller than this are replaced without a question.
inline constexpr std::size_t kShrinkCheckedFrom = 20;

struct CatalogShrink {
  std::string path;       // the catalog being replaced
  std::size_t books = 0;  // its records
  std::size_t gone = 0;   // those whose url the new catalog does not have
};

// The catalog at `path` against `records`, which are to replace it, when it
// holds at least kShrinkCheckedFrom records and `records` keep the urls
// (letter case aside) of fewer than half of them; none otherwise, and none
// for a catalog that is missing or cannot be read.
std::optional<CatalogShrink> ShrinkOf(const std::string& path, const StringList& records);

// "书目…有N本书，新的书目中没有其中的M本。": what the user must know.
std::string ShrinkFacts(const CatalogShrink& shrink);

}  // namespace shelvix
