#pragma once
// The catalog file the grid last read or wrote, and the bytes it held then,
// so that a save can tell whether something else changed the file in
// between: a rescan that replaced it, another program, a second window.

#include <cstdint>
#include <string>

#include "editor/book_grid.h"

namespace shelvix::editor {

class LoadedCatalog {
 public:
  // The rows of the catalog file at `path`, which the grid shows from now
  // on. Throws as LoadGridRows.
  CatalogRecords Load(const std::string& path);
  // Writes `rows` to `path` as SaveGridRows does; the file holds the grid's
  // bytes from now on.
  void Save(const CatalogRecords& rows, const std::string& path);

  // True when a file is at `path` and holds bytes other than the grid last
  // read from or wrote to it there, so that a save would overwrite what
  // someone else wrote. A file that cannot be read counts as changed; where
  // no file is, a save loses nothing.
  bool ChangedOnDisk(const std::string& path) const;

 private:
  struct Version {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Version&) const = default;
  };
  static Version VersionOf(std::string_view bytes);

  std::string path_;  // empty until the first load or save
  Version version_;
};

}  // namespace shelvix::editor
