#include "catalog/book_url.h"

#include "platform/reader_paths.h"

namespace shelvix {

BookUrlMapper BookUrlMapperFor(const std::string& readerDirectory) {
  return platform::ReaderPathMapper(readerDirectory);
}

BookUrlMapper DefaultBookUrlMapper() { return BookUrlMapperFor(""); }

}  // namespace shelvix
