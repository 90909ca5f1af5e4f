#pragma once
// Directory paths as the user types them: one trailing separator stripped,
// names joined with one separator between.

#include <string>
#include <string_view>
#include <vector>

namespace shelvix {

// Removes one trailing native separator; "" stays "".
std::string StripTrailingSeparator(std::string path);

// directory + separator + name.
std::string JoinPath(std::string_view directory, std::string_view name);

// The separator of a Windows path list ("D:\\图书;E:\\图书").
inline constexpr char kPathListSeparator = ';';

// The paths of a path list, in order, without the blanks around each
// (ASCII or full-width); an empty one where an entry names no path, so that
// "" is one empty path and ";" two.
std::vector<std::string> SplitPathList(std::string_view list);

// Where a catalog goes when it is not written into the book directory,
// ending with a separator: the program's own directory where it keeps its
// files beside it (a copy unzipped on Windows), else the user's own data
// folder (platform::DataDirectory). Only computed: the folder is made when
// a catalog is written there.
std::string DefaultCatalogDirectory();

}  // namespace shelvix
