/*
 * Both mappers come from ReaderPathMapper; an empty directory stands for no known reader.
 */
#include "catalog/book_url.h"

#include "library/reader_paths.h"

namespace shelvix {

BookUrlMapper BookUrlMapperFor(const std::string& readerDirectory) {
  return ReaderPathMapper(readerDirectory);
}

BookUrlMapper DefaultBookUrlMapper() { return BookUrlMapperFor(""); }

}  // namespace shelvix
