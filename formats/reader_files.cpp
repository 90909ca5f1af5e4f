#include "formats/reader_files.h"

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
  return CatalogRecord(bookName, url, pageCount, "", "0", "");
}

std::string CatalogRecord(std::string_view bookName, std::string_view url, long long pageCount,
                          std::string_view author, std::string_view ssNumber,
                          std::string_view publicDate) {
  const std::string pages = std::to_string(pageCount);
  std::string record;
  record.reserve(bookName.size() + url.size() + pages.size() + author.size() + ssNumber.size() +
                 publicDate.size() + 6);
  for (std::string_view field :
       {bookName, url, std::string_view(pages), author, ssNumber, publicDate}) {
    record.append(field).append("|");
  }
  return record;
}

}  // namespace shelvix
