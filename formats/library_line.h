#pragma once
// A line of the reader's library list (liblist.dat): one library, its name
// and its folder in the first two fields; the reader's further fields are
// not read.

#include <string>
#include <string_view>

namespace shelvix {

struct LibraryLine {
  std::string name;
  // Below the local library directory, joined to it as it stands:
  // "\书目整理\" for this system's library.
  std::string folder;

  static LibraryLine Parse(std::string_view line);
};

// True for a line of this system's library: its name is exactly "书目整理".
// A library of the user's whose name only begins so ("书目整理2") is not
// ours, and a registration keeps it.
bool IsOwnLibraryLine(std::string_view line);

}  // namespace shelvix
