#pragma once
// A catalog through a spreadsheet and back. The export writes the grid's
// titles and every record's six fields as CSV (formats/csv.h); the import
// takes back 书名, 作者, SS号 and 日期 of each row whose 地址 names a
// record, letters compared as the reader's file system compares them, and
// keeps 页数 and every record the file does not name. It adds and removes
// no record.

#include <string>
#include <string_view>
#include <vector>

#include "editor/book_grid.h"
#include "formats/catalog_record.h"

namespace shelvix::editor {

// The CSV file of a catalog's records, one row per record.
std::string CatalogCsv(const CatalogRecords& records);
// The same of a catalog file's decoded text, one row per line, for files
// too large to make records of first.
std::string CatalogCsvOfText(std::string_view catalogText);

// True when `bytes` begin as CatalogCsv's files do, with the byte-order
// mark and the titles, which no catalog does.
bool IsCatalogCsv(std::string_view bytes);

// Throws Error naming `path` when `bytes`, read from it as a catalog, are a
// catalog's CSV file: read as records, its rows would be saved as garbled
// records in place of the spreadsheet's, or exported as a CSV of a CSV.
void RefuseCsvAsCatalog(std::string_view bytes, const std::string& path);

// The bytes of the catalog file at `path`, refused as RefuseCsvAsCatalog
// does. The stale temporary files that runs which died left beside it are
// removed as it is read: a save that finds it unchanged writes nothing, and
// so would never remove them; those that stay are tried again next time.
std::string ReadCatalogFile(const std::string& path);

// Writes `csv`, a catalog's CSV file, to `csvPath`. Throws Error, writing
// nothing, when `csvPath` leads to the catalog file itself, however spelt,
// or to an existing file that is not a catalog's CSV file: a catalog or
// anything else an export would destroy.
void WriteCatalogCsv(std::string_view csv, const std::string& catalogPath,
                     const std::string& csvPath);

struct CsvUnmatched {
  std::size_t row = 0;  // as a spreadsheet numbers it: the title row is 1
  std::string url;
};

struct CsvImport {
  std::vector<std::size_t> changed;  // the records whose fields changed, in order
  std::vector<CsvUnmatched> unmatched;
  // Rows whose 页数 is not their record's: the count of the folder's pages
  // stays, so the user is told why such a change was not taken back.
  std::size_t otherPages = 0;
};

// Takes the CSV file's fields into `records`, each changed in place. Throws
// Error, leaving them as they were, for a malformed file (formats/csv.h), a
// file without a 地址 column, and a field taken back that holds "|" or a
// line break, which a record cannot hold.
CsvImport ImportCsv(std::string csvBytes, CatalogRecords& records);

// The same for files: the catalog is replaced only when a record changed,
// and not at all when the CSV file is refused; the lines of records that
// did not change keep their bytes, and every line its line end. A catalog file that is a
// CSV file is refused as RefuseCsvAsCatalog does, the export's CSV file as
// WriteCatalogCsv does.
void ExportCatalogCsv(const std::string& catalogPath, const std::string& csvPath);
CsvImport ImportCatalogCsv(const std::string& csvPath, const std::string& catalogPath);

}  // namespace shelvix::editor
