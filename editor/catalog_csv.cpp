#include "editor/catalog_csv.h"

#include <array>
#include <map>
#include <optional>

#include "backups/replace.h"
#include "formats/csv.h"
#include "formats/line_file.h"
#include "formats/name_order.h"
#include "formats/record.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix::editor {
namespace {

constexpr std::size_t kUrlColumn = static_cast<std::size_t>(CatalogField::url);
// The fields a spreadsheet gives back; 页数 is the folder's.
constexpr std::array<CatalogField, 4> kTakenBack = {
    CatalogField::bookName, CatalogField::author, CatalogField::ssNumber, CatalogField::publicDate};

// Where each grid column stands in the file's rows, by its title.
std::array<std::optional<std::size_t>, kGridColumns> ColumnsOf(const CsvRow& titles) {
  std::array<std::optional<std::size_t>, kGridColumns> columns;
  for (std::size_t i = 0; i < titles.fields.size(); ++i) {
    for (std::size_t column = 0; column < kGridColumns; ++column) {
      if (titles.fields[i] == GridTitles[column] && !columns[column]) columns[column] = i;
    }
  }
  if (!columns[kUrlColumn]) {
    throw Error("CSV文件第" + std::to_string(titles.line) + "行没有“" +
                std::string(GridTitles[kUrlColumn]) + "”一列");
  }
  return columns;
}

}  // namespace

std::string CatalogCsv(const StringList& lines) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(lines.size() + 1);
  rows.emplace_back(GridTitles.begin(), GridTitles.end());
  if (!lines.empty()) {
    for (CatalogRecord& record : GridRowsFromLines(lines)) {
      std::vector<std::string>& row = rows.emplace_back();
      for (const CatalogField field : kCatalogFields) row.push_back(std::move(record.Field(field)));
    }
  }
  return WriteCsv(rows);
}

CsvImport ImportCsv(std::string_view csvBytes, CatalogRecords& records) {
  const std::vector<CsvRow> rows = ParseCsv(CsvText(csvBytes));
  if (rows.empty())
    throw Error("CSV文件第1行没有“" + std::string(GridTitles[kUrlColumn]) + "”一列");
  const auto columns = ColumnsOf(rows.front());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    for (const CatalogField field : kTakenBack) {
      const auto& column = columns[static_cast<std::size_t>(field)];
      if (column && !FieldCanHold(rows[r].fields[*column])) {
        throw Error("CSV文件第" + std::to_string(r + 1) + "行的" + std::string(TitleOf(field)) +
                    "含有“|”或换行，书目不能保存它");
      }
    }
  }
  // Records of one url, several in a catalog that lists a book twice, are
  // given to the rows of that url in turn.
  std::map<std::string, std::vector<std::size_t>> byUrl;
  for (std::size_t i = records.size(); i-- > 0;) {
    byUrl[NameKeyIgnoringCase(records[i].Url())].push_back(i);
  }
  CsvImport outcome;
  CatalogRecords updated = records;
  std::vector<bool> changed(records.size(), false);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::string& url = rows[r].fields[*columns[kUrlColumn]];
    const auto found = byUrl.find(NameKeyIgnoringCase(url));
    if (found == byUrl.end() || found->second.empty()) {
      outcome.unmatched.push_back({r + 1, url});
      continue;
    }
    const std::size_t record = found->second.back();
    found->second.pop_back();
    for (const CatalogField field : kTakenBack) {
      const auto& column = columns[static_cast<std::size_t>(field)];
      if (!column) continue;
      const std::string& text = rows[r].fields[*column];
      if (updated[record].Field(field) == text) continue;
      updated[record].Field(field) = text;
      changed[record] = true;
    }
  }
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (changed[i]) outcome.changed.push_back(i);
  }
  records = std::move(updated);
  return outcome;
}

void ExportCatalogCsv(const std::string& catalogPath, const std::string& csvPath) {
  platform::ReplaceFileContents(csvPath, CatalogCsv(LoadLines(catalogPath)));
}

CsvImport ImportCatalogCsv(const std::string& csvPath, const std::string& catalogPath) {
  const std::string csv = platform::ReadWholeFile(csvPath);
  StringList lines = LoadLines(catalogPath);
  CatalogRecords records = lines.empty() ? CatalogRecords() : GridRowsFromLines(lines);
  CsvImport outcome = ImportCsv(csv, records);
  if (outcome.changed.empty()) return outcome;
  for (const std::size_t record : outcome.changed) {
    lines[record] = records[record].Line();
  }
  ReplaceKeepingBackups({{catalogPath, EncodeLines(lines)}}, WhenUnchanged::kSave,
                        BackupCause::kImport);
  return outcome;
}

}  // namespace shelvix::editor
