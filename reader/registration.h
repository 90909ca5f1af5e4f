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

// Copies the catalog at `catalogPath` into readerDirectory/local/书目整理/
// with its field list and category tree, and makes "书目整理" the last line
// of the library list. A missing local library or an uncreatable category
// folder ends the registration normally with a notice; file errors are
// thrown.
[[nodiscard]] RegistrationOutcome AddToReader(const std::string& readerDirectory,
                                              const std::string& catalogPath);

}  // namespace shelvix
