#pragma once
// The lines of the reader's library list (liblist.dat) and of a library's
// category tree (bktree.dat), as far as this system reads them.

#include <string>
#include <string_view>

namespace shelvix {

// One library: its name and its folder in the first two fields; the
// reader's further fields are not read.
struct LibraryLine {
  std::string name;
  // Below the local library directory, joined to it as it stands:
  // "\书目整理\" for this system's library.
  std::string folder;

  static LibraryLine Parse(std::string_view line);
};

// One category: its name and its catalog file in fields 1 and 3, which the
// field list's "tree=" line calls category and listfilename; the reader's
// further fields are not read.
struct CategoryLine {
  std::string name;
  // The catalog file's name inside the library's folder: "bklist.dat" for
  // this system's category.
  std::string catalogFile;

  static CategoryLine Parse(std::string_view line);
};

// True for a line of this system's library: its name is exactly "书目整理".
// A library of the user's whose name only begins so ("书目整理2") is not
// ours, and a registration keeps it.
bool IsOwnLibraryLine(std::string_view line);

}  // namespace shelvix
