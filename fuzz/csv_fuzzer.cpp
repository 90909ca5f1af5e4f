// Any bytes as a CSV file: either refused with an Error or read into rows
// that, written again, read back the same; an import from it either leaves
// the records as they were or changes only the fields it takes back.

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/catalog_csv.h"
#include "formats/csv.h"
#include "fuzz/fuzz_support.h"
#include "platform/error.h"

using namespace shelvix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const std::vector<CsvRow> rows = ParseCsv(CsvText(bytes));
    std::vector<std::vector<std::string>> fields;
    for (const CsvRow& row : rows) fields.push_back(row.fields);
    const std::vector<CsvRow> again = ParseCsv(CsvText(WriteCsv(fields)));
    fuzz::Require(again.size() == rows.size(), "a written file has another number of rows");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      fuzz::Require(again[i].fields == rows[i].fields, "a written file reads back otherwise");
    }
  } catch (const Error&) {
  }

  const CatalogRecords before = {{"A", "Z:\\a", "1", "", "0", ""},
                                 {"B", "Z:\\b", "2", "x", "", ""}};
  CatalogRecords records = before;
  try {
    const editor::CsvImport outcome = editor::ImportCsv(bytes, records);
    for (std::size_t i = 0; i < records.size(); ++i) {
      fuzz::Require(
          records[i].Field(CatalogField::url) == before[i].Field(CatalogField::url) &&
              records[i].Field(CatalogField::pages) == before[i].Field(CatalogField::pages),
          "an import changed 地址 or 页数");
    }
    fuzz::Require(outcome.changed.size() <= records.size(), "more records changed than there are");
  } catch (const Error&) {
    fuzz::Require(records == before, "a refused import changed the records");
  }
  return 0;
}
