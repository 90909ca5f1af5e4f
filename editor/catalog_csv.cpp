#include "editor/catalog_csv.h"

#include <array>
#include <map>
#include <optional>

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
constexpr std::size_t kPagesColumn = static_cast<std::size_t>(CatalogField::pages);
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

// What every CSV file of CatalogCsv begins with.
std::string CatalogCsvStart() {
  return WriteCsv({std::vector<std::string>(GridTitles.begin(), GridTitles.end())});
}

StringList LoadCatalogLines(const std::string& path) {
  std::string bytes = platform::ReadWholeFile(path);
  RefuseCsvAsCatalog(bytes, path);
  return DecodeLines(bytes);
}

CatalogRecords RecordsOf(const StringList& lines) {
  CatalogRecords records;
  records.reserve(lines.size());
  for (const std::string& line : lines) records.push_back(CatalogRecord::Parse(line));
  return records;
}

}  // namespace

std::string CatalogCsv(const CatalogRecords& records) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(records.size() + 1);
  rows.emplace_back(GridTitles.begin(), GridTitles.end());
  for (const CatalogRecord& record : records) {
    std::vector<std::string>& row = rows.emplace_back();
    for (const CatalogField field : kCatalogFields) row.push_back(record.Field(field));
  }
  return WriteCsv(rows);
}

bool IsCatalogCsv(std::string_view bytes) {
  // Up to the last title: a spreadsheet may have added columns behind it.
  const std::string start = CatalogCsvStart();
  return bytes.starts_with(std::string_view(start).substr(0, start.size() - 2));
}

void RefuseCsvAsCatalog(std::string_view bytes, const std::string& path) {
  if (IsCatalogCsv(bytes)) throw Error("“" + path + "”是导出的CSV文件，不是书目");
}

void WriteCatalogCsv(const CatalogRecords& records, const std::string& catalogPath,
                     const std::string& csvPath) {
  const std::optional<platform::DirIdentity> destination = platform::IdentityOf(csvPath);
  if (destination && destination == platform::IdentityOf(catalogPath)) {
    throw Error("“" + csvPath + "”就是要导出的书目，不能把CSV写在它上面");
  }
  if (platform::FileExists(csvPath) &&
      !IsCatalogCsv(platform::ReadFileStart(csvPath, CatalogCsvStart().size()))) {
    throw Error("“" + csvPath + "”已经存在，不是导出的CSV文件，不能把CSV写在它上面");
  }
  platform::ReplaceFileContents(csvPath, CatalogCsv(records));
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
    if (columns[kPagesColumn] &&
        rows[r].fields[*columns[kPagesColumn]] != records[record].Pages()) {
      ++outcome.otherPages;
    }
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
  WriteCatalogCsv(RecordsOf(LoadCatalogLines(catalogPath)), catalogPath, csvPath);
}

CsvImport ImportCatalogCsv(const std::string& csvPath, const std::string& catalogPath) {
  const std::string csv = platform::ReadWholeFile(csvPath);
  StringList lines = LoadCatalogLines(catalogPath);
  CatalogRecords records = RecordsOf(lines);
  CsvImport outcome = ImportCsv(csv, records);
  if (outcome.changed.empty()) return outcome;
  for (const std::size_t record : outcome.changed) {
    lines[record] = records[record].Line();
  }
  SaveLines(lines, catalogPath);
  return outcome;
}

}  // namespace shelvix::editor
