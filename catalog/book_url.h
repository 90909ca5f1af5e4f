#pragma once
// The `url` field of a catalog record names a book folder as the reader, a
// Windows program, sees it.

#include <functional>
#include <string>

namespace shelvix {

// Turns the native absolute path of a book folder into the reader's path.
using BookUrlMapper = std::function<std::string(const std::string& nativePath)>;

// The mapper for the reader installed in the native directory
// `readerDirectory`. On Windows the path itself. On POSIX the reader runs
// under Wine: a reader inside a Wine prefix sees a book through that
// prefix's drives ("D:\books\A" when d: leads to the folder holding
// "books"); otherwise, or with no reader directory, through drive Z:, the
// root ("/home/u/books/A" reads "Z:\home\u\books\A").
BookUrlMapper BookUrlMapperFor(const std::string& readerDirectory);

// The mapper when no reader directory is known.
BookUrlMapper DefaultBookUrlMapper();

}  // namespace shelvix
