#pragma once
// The `url` field of a catalog record names a book folder as the reader, a
// Windows program, sees it.

#include <functional>
#include <string>

namespace shelvix {

// Turns the native absolute path of a book folder into the reader's path.
using BookUrlMapper = std::function<std::string(const std::string& nativePath)>;

// On Windows the path itself. On POSIX the reader runs under Wine, which
// shows the root as drive Z:, so "/home/u/books/A" reads "Z:\home\u\books\A".
std::string WineDriveZPath(const std::string& nativePath);

BookUrlMapper DefaultBookUrlMapper();

}  // namespace shelvix
