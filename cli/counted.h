#pragma once
// Counts as the command line's English lines write them.

#include <string>
#include <string_view>

namespace shelvix::cli {

// "1 book", "0 books", "2 books": the noun is given in both forms, since
// some add more than an "s" ("1 folder", but also "1 entry", "2 entries").
inline std::string Counted(long long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

}  // namespace shelvix::cli
