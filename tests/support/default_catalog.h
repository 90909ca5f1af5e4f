#pragma once
// Where a catalog goes when it is not written into the book directory: the
// per-user data directory on POSIX, moved into the test's folder, and the
// program's own directory on Windows, which tests share (the CTest lock
// "program_directory" keeps them apart) and which is cleaned up afterwards.

#include <filesystem>
#include <optional>
#include <string>

#include "formats/paths.h"
#include "platform/fs.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace shelvix::test {

class DefaultCatalog {
 public:
#ifdef _WIN32
  explicit DefaultCatalog(const TempDir&) : path_(DefaultCatalogDirectory() + "bkList.dat") {}
  ~DefaultCatalog() {
    std::error_code ignored;
    std::filesystem::remove(FsPath(path_), ignored);
  }
#else
  explicit DefaultCatalog(const TempDir& dir)
      : path_(dir / "data/shelvix/bkList.dat"),
        dataHome_(std::in_place, "XDG_DATA_HOME", dir / "data") {}
#endif
  DefaultCatalog(const DefaultCatalog&) = delete;
  DefaultCatalog& operator=(const DefaultCatalog&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<ScopedEnvironment> dataHome_;
};

}  // namespace shelvix::test
