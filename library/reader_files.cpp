/*
 * Builds text lines with bar-separated fields: a fixed field header and one record per book.
 */
#include "library/reader_files.h"

namespace shelvix {

StringList FieldListLines() {
  return {
      "[Fields]",
      "tree=category|treefilename|listfilename|localtreetime|remotetreetime|locallisttime|"
      "remotelisttime",
      "list=bookname|url|pages|author|ssnumber|publicdate",
  };
}

std::string CatalogRecord(std::string_view bookName, std::string_view url, long long pageCount) {
  std::string record;
  record.reserve(bookName.size() + url.size() + 32);
  record.append(bookName).append("|").append(url).append("|");
  // Author and publicdate stay empty and ssnumber is 0: "A", "u" and 12 give "A|u|12||0||".
  record.append(std::to_string(pageCount)).append("||0||");
  return record;
}

}  // namespace shelvix
