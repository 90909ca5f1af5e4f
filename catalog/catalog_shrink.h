#pragma once
// A rescan that would drop most books of the catalog it replaces: a book
// directory that is not mounted, or the wrong one, looks like a collection
// whose books are gone.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalog/replaced_catalog.h"
#include "formats/string_list.h"

namespace shelvix {

// Catalogs smaller than this are replaced without a question.
inline constexpr std::size_t kShrinkCheckedFrom = 20;

struct CatalogShrink {
  std::string path;          // the catalog being replaced
  std::size_t books = 0;     // its records
  std::size_t gone = 0;      // those whose url the new catalog does not have
  std::size_t newBooks = 0;  // the new catalog's records
};

// The catalog replaced against `records`, which are to replace it (and
// whose file holds `bytes`), when it holds at least kShrinkCheckedFrom
// records and `records` keep the urls (letter case aside) of fewer than half
// of them; none otherwise, and none when no file is there or it holds
// `bytes` already.
std::optional<CatalogShrink> ShrinkOf(const ReplacedCatalog& replaced, const StringList& records,
                                      const std::string& bytes);

// "书目“…”有N本书，新的书目只有M本，没有其中的K本。": what the user must
// know of one catalog.
std::string ShrinkFacts(const CatalogShrink& shrink);

}  // namespace shelvix
