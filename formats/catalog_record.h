#pragma once
// A catalog record: one book of a catalog file, its six fields named by the
// field list's "list=" line, each followed by "|".

#include <string>
#include <string_view>

namespace shelvix {

struct CatalogRecord {
  std::string bookName;
  std::string url;
  std::string pages;
  std::string author;
  std::string ssNumber;
  std::string publicDate;

  // The record the scan writes for a book folder: its name, url and page
  // count; the author and date empty, the SS number unknown.
  static CatalogRecord OfBook(std::string_view name, std::string_view url, long long pageCount);

  // The fields of a line in order; fields the line lacks are empty, and
  // text behind the sixth field's "|" is not kept.
  static CatalogRecord Parse(std::string_view line);

  // Every field followed by "|": a line that Parse read gives back the same
  // bytes when it had six fields, and six fields when it had fewer or more.
  std::string Line() const;
};

}  // namespace shelvix
