#pragma once
// The catalog the grid shows: its records with the user's edits, the file
// they came from and the bytes it held then, whether they were edited since,
// and the rows shown of them. The file's version lets a save tell whether
// something else changed the file in between: a rescan that replaced it,
// another program, a second window.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/book_grid.h"
#include "editor/shown_rows.h"

namespace shelvix::editor {

class LoadedCatalog {
 public:
  // Nothing loaded: no records, no file.
  LoadedCatalog();

  // Reads the catalog file at `path`; its records are shown from now on,
  // filtered and sorted as the last ones were. Throws as LoadBookGrid and
  // then holds what it held.
  void Load(const std::string& path);
  // Writes the records to `path` as SaveBookGrid does; `path` is the
  // catalog's file from now on, and nothing counts as edited.
  void Save(const std::string& path);

  // True once a catalog file was read or written.
  bool IsLoaded() const { return !path_.empty(); }
  // True when the records are those of the catalog file at `path`.
  bool Holds(const std::string& path) const { return IsLoaded() && path == path_; }
  // The catalog's file; empty before the first load.
  const std::string& Path() const { return path_; }
  // True when the user changed a record since the last load or save.
  bool Edited() const { return edited_; }

  // True when a file is at `path` and holds bytes other than those last
  // read from or written to it there, so that a save would overwrite what
  // someone else wrote. A file that cannot be read counts as changed; where
  // no file is, a save loses nothing.
  bool ChangedOnDisk(const std::string& path) const;

  const CatalogRecords& Records() const { return grid_.Records(); }
  const ShownRows& Shown() const { return shown_; }
  // The empty rows the grid shows besides the shown ones.
  std::size_t BlankRows() const;
  // What a save would write, edits included.
  std::string Bytes() const { return grid_.Bytes(); }

  // The user typed `typed` into shown row `row`, column `column`; it keeps
  // CellText(typed). False when nothing changed: a cell outside the shown
  // rows, or the same text.
  bool EditCell(std::size_t row, std::size_t column, std::string_view typed);
  // The records `changed` of `records` replace those of the catalog, as the
  // user's edits; every record is shown anew.
  void TakeRecords(const CatalogRecords& records, std::span<const std::size_t> changed);
  void SetFindText(std::string_view text);
  void ClickTitle(std::size_t column);

  // The cell editor began an edit of shown row `row`, column `column`: the
  // text the cell has now is the one CancelCellEdit gives back, until the
  // rows are shown anew (a load, a filter, a sort).
  void CellEditStarted(std::size_t row, std::size_t column);
  struct ShownCell {
    std::size_t row;
    std::size_t column;
  };
  // Esc in the cell editor: the cell gets back its text from before the
  // edit, and the record and the catalog their edited state from then. The
  // cell, when that changed it.
  std::optional<ShownCell> CancelCellEdit();

 private:
  struct Version {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Version&) const = default;
  };
  static Version VersionOf(std::string_view bytes);

  std::string path_;  // empty until the first load or save
  Version version_;
  BookGrid grid_;
  bool edited_ = false;
  ShownRows shown_;
  struct CellBeforeEdit {
    std::size_t record;
    std::size_t column;
    std::string text;
    bool recordEdited;
    bool edited;
  };
  std::optional<CellBeforeEdit> cellBeforeEdit_;
};

}  // namespace shelvix::editor
