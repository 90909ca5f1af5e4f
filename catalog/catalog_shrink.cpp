#include "catalog/catalog_shrink.h"

#include <unordered_set>

#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "formats/name_order.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// Urls compared as the reader's file system compares names.
std::string UrlKeyOf(const std::string& record) {
  return NameKeyIgnoringCase(CatalogRecord::Parse(record).Url());
}

}  // namespace

std::optional<CatalogShrink> ShrinkOf(const std::string& path, const StringList& records) {
  if (!platform::FileExists(path)) return std::nullopt;
  StringList old;
  try {
    old = LoadLines(path);
  } catch (const Error&) {
    return std::nullopt;  // its replace meets the same failure and says so
  }
  if (old.size() < kShrinkCheckedFrom) return std::nullopt;
  std::unordered_set<std::string> urls;
  urls.reserve(records.size());
  for (const std::string& record : records) urls.insert(UrlKeyOf(record));
  std::size_t kept = 0;
  for (const std::string& record : old) kept += urls.contains(UrlKeyOf(record)) ? 1 : 0;
  if (kept * 2 >= old.size()) return std::nullopt;
  return CatalogShrink{path, old.size(), old.size() - kept};
}

std::string ShrinkFacts(const CatalogShrink& shrink) {
  return "书目" + shrink.path + "有" + std::to_string(shrink.books) + "本书，新的书目中没有其中的" +
         std::to_string(shrink.gone) + "本。";
}

}  // namespace shelvix
