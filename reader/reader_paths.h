#pragma once
// Paths as the reader, a Windows program, names them, and the native files
// they stand for. On Windows both are the same; on POSIX the reader runs
// under Wine and sees native files through a prefix's drives.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shelvix {

// A string value below HKEY_LOCAL_MACHINE as the reader reads it: from the
// registry on Windows, from the registry file of the Wine prefix
// ($WINEPREFIX, else ~/.wine) on POSIX; the 32-bit view first. nullopt when
// missing; throws Error("Invalid data type for '<valueName>'") when the value
// is not a string.
std::optional<std::string> ReadReaderMachineString(std::string_view keyPath,
                                                   std::string_view valueName);

// Where ReadReaderMachineString reads, as the usage text tells the user:
// the registry, or on POSIX the registry of the Wine prefix.
std::string_view ReaderRegistryPlace();

// The native path of a path recorded by the reader (its registry value);
// nullopt when it lies on a drive "X:" that the Wine prefix does not map, so
// that the reader cannot be there (never on Windows).
std::optional<std::string> NativePathOfReaderPath(std::string_view readerPath);

// The native path of what the user typed into a path field. A Windows drive
// path ("C:\SSReader\local", the form in which the reader and its files
// name paths) is a path on a drive of the Wine prefix holding the native
// directory `readerDirectory`, or where that is empty or in no prefix, of
// $WINEPREFIX, else ~/.wine; each name matches an existing entry without
// regard to case. Z: is the root where that prefix does not map it, as the
// urls of books in no prefix have it. Any other text is a native path
// already. On Windows the text itself.
std::string NativePathOfTypedPath(std::string_view typed, const std::string& readerDirectory);

// Turns the native absolute path of a book folder into the path under which
// the reader finds it: the `url` field of its catalog record.
using BookUrlMapper = std::function<std::string(const std::string& nativePath)>;

// The mapper for the reader installed in the native directory
// `readerDirectory`. On Windows the path itself. On POSIX: through the drives
// of the Wine prefix holding `readerDirectory` ("D:\books\A" when d: leads to
// the folder holding "books"), and through drive Z:, the root, when it lies
// in none or is empty ("/home/u/books/A" reads "Z:\home\u\books\A").
BookUrlMapper ReaderPathMapper(const std::string& readerDirectory);

// The native file the reader opens for `relative`, a path as its library
// files write it ("\书目整理\", "bklist.dat"), appended as it stands to the
// native directory `directory`. Every file and folder the reader or Windows
// names is found through this, so that Shelvix and the reader use one file,
// never two. On POSIX each name of `relative` becomes the entry Wine opens
// for it: the exact spelling when it exists, else one that differs only in
// case; a name that matches nothing stays as given, so a new file gets the
// spelling given. On Windows the file system matches names itself.
std::string ReaderFilePath(std::string_view directory, std::string_view relative);

// The file in `directory` that the reader opens by `readerName` when there
// is one, else directory + `newName`, another spelling of that name, which a
// new file gets. On POSIX both spellings may exist, and the reader reads its
// own; on Windows they are one file, written as `newName`, so that its name
// keeps the spelling it had.
std::string ReaderFileOrNew(std::string_view directory, std::string_view readerName,
                            std::string_view newName);

}  // namespace shelvix
