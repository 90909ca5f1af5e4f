#pragma once
// What a rescan carries into the new catalog: the edits the user made in the
// catalogs it replaces, and the author and SS number each book's own
// bookinfo.dat knows.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/catalog_record.h"
#include "formats/string_list.h"

namespace shelvix {

// The new catalog against the ones it replaces.
struct CarryOverCounts {
  std::size_t added = 0;    // books the replaced catalogs did not have
  std::size_t kept = 0;     // books they had, whose edits the new records keep
  std::size_t filled = 0;   // books given an author or SS number by bookinfo.dat
  std::size_t dropped = 0;  // books they had that are no longer found
};

class CarryOver {
 public:
  CarryOver(bool keepEdits, bool fillFromBookInfo)
      : keepEdits_(keepEdits), fillFromBookInfo_(fillFromBookInfo) {}

  bool KeepsEdits() const { return keepEdits_; }
  bool FillsFromBookInfo() const { return fillFromBookInfo_; }

  // Takes the records of a catalog about to be replaced; where a catalog
  // taken before has the same book, this one's record wins.
  void TakeReplacedCatalog(const StringList& lines);

  // The record of a book the scan found: its name, url and page count, with
  // the title, author, SS number and date of the replaced record of the same
  // url, and the author and SS number of `bookInfo` (the lines of its
  // bookinfo.dat; null when it has none) where those are still empty.
  std::string Record(std::string_view name, std::string_view url, long long pages,
                     const StringList* bookInfo);

  CarryOverCounts Counts() const;

  // The books of a catalog's lines whose record holds a value that a scan
  // alone would not write (a title other than the folder's name, an author,
  // an SS number, a date): those Record keeps with their edits, and a
  // rescan that does not keep them drops.
  static std::size_t EditedBooks(const StringList& lines);

 private:
  // What a record of a replaced catalog gives the book's new record.
  struct Replaced {
    std::string url;
    std::string title;
    std::string author;
    std::string ssNumber;
    std::string date;
    bool titleEdited = false;
    bool found = false;  // a book of the new catalog has its url

    // None for a record without a url, which names no book.
    static std::optional<Replaced> Of(CatalogRecord record);
  };

  const bool keepEdits_;
  const bool fillFromBookInfo_;
  // By url, letter case folded as Windows folds it: the reader's file
  // system does not tell "Book" from "book", or "Книга" from "КНИГА", so a
  // folder renamed only so is still the same book.
  std::unordered_map<std::string, Replaced> replaced_;
  CarryOverCounts counts_;
};

}  // namespace shelvix
