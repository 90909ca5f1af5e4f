#include "editor/loaded_catalog.h"

#include "editor/catalog_csv.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix::editor {

LoadedCatalog::LoadedCatalog() { shown_.Reset(grid_.Records()); }

LoadedCatalog::Version LoadedCatalog::VersionOf(std::string_view bytes) {
  // FNV-1a, 64 bits on every platform: a catalog changed to other bytes of
  // the same size is told apart but for a chance of one in 2^64.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  }
  return {bytes.size(), hash};
}

void LoadedCatalog::Load(const std::string& path) {
  const std::string bytes = platform::ReadWholeFile(path);
  RefuseCsvAsCatalog(bytes, path);
  grid_ = BookGrid::FromBytes(bytes);
  version_ = VersionOf(bytes);
  path_ = path;
  edited_ = false;
  shown_.Reset(grid_.Records());
}

void LoadedCatalog::Save(const std::string& path) {
  version_ = VersionOf(SaveBookGrid(grid_, path));
  path_ = path;
  edited_ = false;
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

std::size_t LoadedCatalog::BlankRows() const {
  if (!grid_.empty()) return 0;
  return IsLoaded() ? kBlankRowsOfEmptyCatalog : kBlankRowsBeforeLoad;
}

bool LoadedCatalog::EditCell(std::size_t row, std::size_t column, std::string_view typed) {
  const std::vector<std::size_t>& shown = shown_.Records();
  if (row >= shown.size() || column >= kGridColumns) return false;
  const std::size_t record = shown[row];
  if (!grid_.SetField(record, FieldOfColumn(column), CellText(typed))) return false;
  edited_ = true;
  shown_.CellChanged(grid_.Records(), record, column);
  return true;
}

void LoadedCatalog::TakeRecords(const CatalogRecords& records,
                                std::span<const std::size_t> changed) {
  for (const std::size_t record : changed) grid_.SetRecord(record, records.at(record));
  if (!changed.empty()) edited_ = true;
  shown_.Reset(grid_.Records());
}

}  // namespace shelvix::editor
