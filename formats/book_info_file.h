#pragma once
// A book's information file bookinfo.dat: lines "name=value" below the
// section line "[General Information]". The names this system sets, and
// what a file it creates holds.

#include <string_view>

#include "formats/string_list.h"

namespace shelvix {

inline constexpr std::string_view kBookInfoSection = "[General Information]";
inline constexpr std::string_view kBookInfoTitle = "书名";
inline constexpr std::string_view kBookInfoAuthor = "作者";
inline constexpr std::string_view kBookInfoPages = "页数";
inline constexpr std::string_view kBookInfoSsNumber = "SS号";

// What a new file says where this system knows nothing: its author, and
// its SS number, which is a catalog record's unknown one too.
inline constexpr std::string_view kUnknownAuthor = "Foldwren";

// The five lines of a new file: the section, the title, the author, the
// page count and the SS number.
StringList NewBookInfoLines(std::string_view bookName, long long pageCount);

}  // namespace shelvix
