/*
 * Compares the urls of a catalog about to be replaced with those of the new records, and puts a
 * loss of more than half into words for the user.
 */
#include "catalog/catalog_shrink.h"

#include <unordered_set>

#include "formats/catalog_record.h"
#include "formats/name_order.h"

namespace shelvix {
namespace {

// Urls compared as the reader's file system compares names.
std::string UrlKeyOf(const std::string& record) {
  return NameKeyIgnoringCase(CatalogRecord::FieldOf(record, CatalogField::url));
}

}  // namespace

std::optional<CatalogShrink> ShrinkOf(const ReplacedCatalog& replaced, const StringList& records,
                                      const std::string& bytes) {
  if (!replaced.bytes || *replaced.bytes == bytes) return std::nullopt;
  const StringList& old = replaced.lines;
  if (old.size() < kShrinkCheckedFrom) return std::nullopt;
  std::unordered_set<std::string> urls;
  urls.reserve(records.size());
  for (const std::string& record : records) urls.insert(UrlKeyOf(record));
  std::size_t kept = 0;
  for (const std::string& record : old) kept += urls.contains(UrlKeyOf(record)) ? 1 : 0;
  // Doubling the kept count avoids the rounding of old.size() / 2. Of 21 old records, 10 kept
  // gives 20, below 21, so the shrink is reported with 11 gone; 11 kept gives 22 and no report.
  if (kept * 2 >= old.size()) return std::nullopt;
  return CatalogShrink{replaced.path, old.size(), old.size() - kept, records.size()};
}

std::string ShrinkFacts(const CatalogShrink& shrink) {
  return "书目“" + shrink.path + "”有" + std::to_string(shrink.books) + "本书，新的书目只有" +
         std::to_string(shrink.newBooks) + "本，没有其中的" + std::to_string(shrink.gone) + "本。";
}

}  // namespace shelvix
