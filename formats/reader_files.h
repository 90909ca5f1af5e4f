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

// What this program writes where it knows nothing: the SS number of a
// catalog record and of a new bookinfo.dat (whose author is in
// book_info_file.h; a catalog record's stays empty).
inline constexpr std::string_view kUnknownSsNumber = "0";

// The three lines of a field list.
StringList FieldListLines();

}  // namespace shelvix
