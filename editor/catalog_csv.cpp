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

constexpr std::size_t kUrlColumn = 1;
// The fields a spreadsheet gives back; 页数 is the folder's.
constexpr std::array<std::size_t, 4> kTakenBack = {0, 3, 4, 5};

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
    for (GridRow& record : GridRowsFromLines(lines)) {
      rows.emplace_back(std::make_move_iterator(record.begin()),
                        std::make_move_iterator(record.end()));
    }
  }
  return WriteCsv(rows);
}

CsvImport ImportCsv(std::string_view csvBytes, GridRows& records) {
  const std::vector<CsvRow> rows = ParseCsv(CsvText(csvBytes));
  if (rows.empty())
    throw Error("CSV文件第1行没有“" + std::string(GridTitles[kUrlColumn]) + "”一列");
  const auto columns = ColumnsOf(rows.front());
  for (std::size_t r = 1; r < rows.size(); ++r) {
    for (const std::size_t column : kTakenBack) {
      if (columns[column] && !FieldCanHold(rows[r].fields[*columns[column]])) {
        throw Error("CSV文件第" + std::to_string(r + 1) + "行的" + std::string(GridTitles[column]) +
                    "含有“|”或换行，书目不能保存它");
      }
    }
  }
  // Records of one url, several in a catalog that lists a book twice, are
  // given to the rows of that url in turn.
  std::map<std::string, std::vector<std::size_t>> byUrl;
  for (std::size_t i = records.size(); i-- > 0;) {
    byUrl[NameKeyIgnoringCase(records[i][kUrlColumn])].push_back(i);
  }
  CsvImport outcome;
  GridRows updated = records;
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
    for (const std::size_t column : kTakenBack) {
      if (!columns[column]) continue;
      const std::string& text = rows[r].fields[*columns[column]];
      if (updated[record][column] == text) continue;
      updated[record][column] = text;
      changed[record] = true;
    }
  }
  for (std::size_t i = 0; i < changed.size(); ++i) {
    if (changed[i]) outcome.changed.push_back(i);
  }
  records = std::move(updated);
  return outcome;
}

std::string LineWithFields(std::string_view line, const GridRow& row) {
  std::string_view rest = line;
  std::size_t separators = 0;
  while (separators < kGridColumns) {
    const std::size_t end = rest.find(kFieldSeparator);
    if (end == std::string_view::npos) {
      rest = {};
      break;
    }
    rest.remove_prefix(end + kFieldSeparator.size());
    ++separators;
  }
  return RecordOfRow(row).Line().append(rest);
}

void ExportCatalogCsv(const std::string& catalogPath, const std::string& csvPath) {
  platform::ReplaceFileContents(csvPath, CatalogCsv(LoadLines(catalogPath)));
}

CsvImport ImportCatalogCsv(const std::string& csvPath, const std::string& catalogPath) {
  const std::string csv = platform::ReadWholeFile(csvPath);
  StringList lines = LoadLines(catalogPath);
  GridRows records = lines.empty() ? GridRows() : GridRowsFromLines(lines);
  CsvImport outcome = ImportCsv(csv, records);
  if (outcome.changed.empty()) return outcome;
  for (const std::size_t record : outcome.changed) {
    lines[record] = LineWithFields(lines[record], records[record]);
  }
  ReplaceKeepingBackups({{catalogPath, EncodeLines(lines)}}, WhenUnchanged::kSave,
                        BackupCause::kImport);
  return outcome;
}

}  // namespace shelvix::editor
