/*
 * Keeps the records, the version of their file and the rows shown in step with one another.
 * Callers name a cell by its shown row, which is turned into a record index through shown_ before
 * the grid is touched. A changed cell goes to the grid first and to shown_ after, since shown_
 * reads the new text from the records.
 */
#include "editor/loaded_catalog.h"

#include <algorithm>

#include "editor/catalog_csv.h"
#include "formats/fnv1a.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix::editor {

LoadedCatalog::LoadedCatalog() { shown_.Reset(grid_.Records()); }

LoadedCatalog::Version LoadedCatalog::VersionOf(std::string_view bytes) {
  // A catalog changed to other bytes of the same size is told apart but for
  // a chance of one in 2^64.
  return {bytes.size(), Fnv1a(bytes)};
}

void LoadedCatalog::Load(const std::string& path) {
  // A throw while reading or parsing comes before any member is assigned, so path, version and
  // records still belong together.
  const std::string bytes = ReadCatalogFile(path);
  grid_ = BookGrid::FromBytes(bytes);
  version_ = VersionOf(bytes);
  path_ = path;
  edited_ = false;
  shown_.Reset(grid_.Records());
  cellBeforeEdit_.reset();
}

void LoadedCatalog::Save(const std::string& path) {
  // The version is taken from what SaveBookGrid returns, without reading the file again. If the
  // save throws, path_ and edited_ stay as they were.
  version_ = VersionOf(SaveBookGrid(grid_, path));
  path_ = path;
  edited_ = false;
  // The text from before the edit is not what the file holds now.
  if (cellBeforeEdit_) cellBeforeEdit_->recordEdited = cellBeforeEdit_->edited = true;
}

bool LoadedCatalog::ChangedOnDisk(const std::string& path) const {
  if (!platform::FileExists(path)) return false;
  // version_ describes the file at path_ alone, so one elsewhere counts as changed unread. Paths
  // are compared as text: another spelling is another path.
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
  cellBeforeEdit_.reset();
}

void LoadedCatalog::SetFindText(std::string_view text) {
  shown_.SetFindText(grid_.Records(), text);
  cellBeforeEdit_.reset();
}

void LoadedCatalog::ClickTitle(std::size_t column) {
  shown_.ClickTitle(grid_.Records(), column);
  cellBeforeEdit_.reset();
}

void LoadedCatalog::CellEditStarted(std::size_t row, std::size_t column) {
  const std::vector<std::size_t>& shown = shown_.Records();
  if (row >= shown.size() || column >= kGridColumns) return;
  const std::size_t record = shown[row];
  cellBeforeEdit_ =
      CellBeforeEdit{record, column, grid_.Records()[record].Field(FieldOfColumn(column)),
                     grid_.Edited(record), edited_};
}

std::optional<LoadedCatalog::ShownCell> LoadedCatalog::CancelCellEdit() {
  if (!cellBeforeEdit_) return std::nullopt;
  CellBeforeEdit& before = *cellBeforeEdit_;
  const CatalogField field = FieldOfColumn(before.column);
  // Compared before RestoreField overwrites the text. Typing 12 over 7 and then 7 again gives
  // false here, yet edited_, which EditCell set, still goes back to its earlier value.
  const bool changed = grid_.Records()[before.record].Field(field) != before.text;
  grid_.RestoreField(before.record, field, before.text, before.recordEdited);
  edited_ = before.edited;
  if (!changed) return std::nullopt;
  shown_.CellChanged(grid_.Records(), before.record, before.column);
  const std::vector<std::size_t>& shown = shown_.Records();
  // Only the record index was kept, so its row is searched for: with records {4, 1, 6} shown,
  // record 6 gives row 2.
  const auto at = std::ranges::find(shown, before.record);
  if (at == shown.end()) return std::nullopt;
  return ShownCell{static_cast<std::size_t>(at - shown.begin()), before.column};
}

}  // namespace shelvix::editor
