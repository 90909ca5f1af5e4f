/*
 * Turns one line of a catalog into a record's six strings and back, and fills a record for a
 * scanned book. Parse and Line walk the same fields in the same order, so a new or moved field has
 * to change in both lists.
 */
#include "formats/catalog_record.h"

#include "formats/reader_files.h"
#include "formats/record.h"

namespace shelvix {

CatalogRecord CatalogRecord::OfBook(std::string_view name, std::string_view url,
                                    long long pageCount) {
  CatalogRecord record;
  record.bookName = name;
  record.url = url;
  record.pages = std::to_string(pageCount);
  record.ssNumber = kUnknownSsNumber;
  return record;
}

CatalogRecord CatalogRecord::Parse(std::string_view line) {
  // One pass over the line, for catalogs of many thousand records.
  CatalogRecord record;
  for (std::string* field : {&record.bookName, &record.url, &record.pages, &record.author,
                             &record.ssNumber, &record.publicDate}) {
    const std::size_t end = line.find(kFieldSeparator);
    field->assign(line.substr(0, end));
    // The last field found takes the rest of the line: "a|b" gives bookName "a" and url "b", and
    // the other four stay empty.
    if (end == std::string_view::npos) break;
    line.remove_prefix(end + kFieldSeparator.size());
  }
  return record;
}

std::string CatalogRecord::Line() const {
  std::string line;
  line.reserve(bookName.size() + url.size() + pages.size() + author.size() + ssNumber.size() +
               publicDate.size() + 6 * kFieldSeparator.size());
  for (const std::string* field : {&bookName, &url, &pages, &author, &ssNumber, &publicDate}) {
    line.append(*field).append(kFieldSeparator);
  }
  return line;
}

}  // namespace shelvix
