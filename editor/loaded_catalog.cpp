#include "editor/loaded_catalog.h"

#include "editor/catalog_csv.h"
#include "formats/fnv1a.h"
#include "formats/line_file.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix::editor {

LoadedCatalog::Version LoadedCatalog::VersionOf(std::string_view bytes) {
  // A catalog changed to other bytes of the same size is told apart but for
  // a chance of one in 2^64.
  return {bytes.size(), Fnv1a(bytes)};
}

CatalogRecords LoadedCatalog::Load(const std::string& path) {
  std::string bytes = platform::ReadWholeFile(path);
  RefuseCsvAsCatalog(bytes, path);
  const Version version = VersionOf(bytes);
  CatalogRecords rows = GridRowsFromLines(DecodeLines(std::move(bytes)));
  path_ = path;
  version_ = version;
  return rows;
}

void LoadedCatalog::Save(const CatalogRecords& rows, const std::string& path) {
  const Version version = VersionOf(SaveGridRows(rows, path));
  path_ = path;
  version_ = version;
}

bool LoadedCatalog::ChangedOnDisk(const std::string& path) const {
  if (!platform::FileExists(path)) return false;
  if (path != path_) return true;
  try {
    return VersionOf(platform::ReadWholeFile(path)) != version_;
  } catch (const Error&) {
    return true;
  }
}

}  // namespace shelvix::editor
