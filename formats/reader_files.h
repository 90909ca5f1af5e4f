#pragma once
// The reader's library files: the lines this system writes into them.

#include <string>
#include <string_view>

#include "formats/string_list.h"

namespace shelvix {

inline constexpr std::string_view kOwnLibraryName = "书目整理";
// The library list line of this system's library.
inline constexpr std::string_view kOwnLibraryLine = "书目整理|\\书目整理\\||||";
// Its category tree's single line.
inline constexpr std::string_view kOwnCategoryLine = "书目整理||bklist.dat||||";
inline constexpr std::string_view kCatalogFileName = "bkList.dat";
inline constexpr std::string_view kLibraryListFileName = "liblist.dat";
inline constexpr std::string_view kCategoryTreeFileName = "bktree.dat";
inline constexpr std::string_view kFieldListFileName = "name.lib";
inline constexpr std::string_view kBookInfoFileName = "bookinfo.dat";
inline constexpr std::string_view kLocalLibraryFolder = "local";

// The three lines of a field list.
StringList FieldListLines();

// The catalog record of a book: name|url|pages||0||.
std::string CatalogRecord(std::string_view bookName, std::string_view url, long long pageCount);

// A catalog record with every field given: name|url|pages|author|ssnumber|date|.
std::string CatalogRecord(std::string_view bookName, std::string_view url, long long pageCount,
                          std::string_view author, std::string_view ssNumber,
                          std::string_view publicDate);

}  // namespace shelvix
