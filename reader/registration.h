#pragma once
// Registering a catalog as the reader's library "书目整理".

#include <optional>
#include <string>

namespace shelvix {

struct RegistrationOutcome {
  // Why nothing was registered, for the user to read; none when the
  // catalog was registered.
  std::optional<std::string> notice;
};

// The reader's copy of the catalog, where AddToReader writes it
// (readerDirectory/local/书目整理/bkList.dat); it need not exist.
std::string RegisteredCatalogPath(const std::string& readerDirectory);

// A catalog to register, and what its caller already read of the reader's
// copy that it replaces.
struct CatalogToRegister {
  std::string bytes;  // the catalog, as its file holds it
  // The reader's copy as read from readerCopyPath, when the caller knows
  // that file still holds it: its backup keeps these bytes without reading
  // it again. Null, or another path: the copy is read when backed up.
  std::string readerCopyPath;
  const std::string* readerCopyAsRead = nullptr;
};

// Copies the catalog into readerDirectory/local/书目整理/ with its field
// list and category tree, and makes "书目整理" the last line of the library
// list. A missing local library or an uncreatable category folder ends the
// registration normally with a notice; file errors are thrown.
[[nodiscard]] RegistrationOutcome AddToReader(const std::string& readerDirectory,
                                              CatalogToRegister catalog);

// The same for the catalog file at `catalogPath`, copied line for line.
[[nodiscard]] RegistrationOutcome AddToReader(const std::string& readerDirectory,
                                              const std::string& catalogPath);

}  // namespace shelvix
