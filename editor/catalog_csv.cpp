#include "editor/catalog_csv.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "backups/replace.h"
#include "formats/codepage.h"
#include "formats/csv.h"
#include "formats/export_file.h"
#include "formats/line_file.h"
#include "formats/name_order.h"
#include "formats/record.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/temporary_files.h"
#include "platform/unicode.h"

namespace shelvix::editor {
namespace {

constexpr std::size_t kUrlColumn = static_cast<std::size_t>(CatalogField::url);
constexpr std::size_t kPagesColumn = static_cast<std::size_t>(CatalogField::pages);
// The fields a spreadsheet gives back; 页数 is the folder's.
constexpr std::array<CatalogField, 4> kTakenBack = {
    CatalogField::bookName, CatalogField::author, CatalogField::ssNumber, CatalogField::publicDate};

using Columns = std::array<std::optional<std::size_t>, kGridColumns>;

// Where each grid column stands in the file's rows, by its title.
Columns ColumnsOf(const std::vector<std::string_view>& titles, std::size_t line) {
  Columns columns;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    for (std::size_t column = 0; column < kGridColumns; ++column) {
      if (titles[i] == GridTitles[column] && !columns[column]) columns[column] = i;
    }
  }
  if (!columns[kUrlColumn]) {
    throw Error("CSV文件第" + std::to_string(line) + "行没有“" +
                std::string(GridTitles[kUrlColumn]) + "”一列");
  }
  return columns;
}

// What every CSV file of CatalogCsv begins with.
std::string CatalogCsvStart() {
  return WriteCsv({std::vector<std::string>(GridTitles.begin(), GridTitles.end())});
}

// The decoded text of the catalog file at `path`, refused when it is a CSV
// file.
std::string LoadCatalogText(const std::string& path) { return DecodeCp936(ReadCatalogFile(path)); }

struct NameHash {
  std::size_t operator()(std::string_view name) const { return NameHashIgnoringCase(name); }
};
struct NamesEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    return platform::NamesEqualIgnoringCase(a, b);
  }
};

// The records of each url, letters compared as the reader's file system
// compares them; records of one url, several in a catalog that lists a
// book twice, are given to the rows of that url in turn.
class RecordsByUrl {
 public:
  template <typename UrlOf>
  RecordsByUrl(std::size_t records, UrlOf urlOf) : next_(records, kNone) {
    first_.reserve(records);
    for (std::size_t i = records; i-- > 0;) {
      const auto [found, added] = first_.try_emplace(urlOf(i), i);
      if (!added) {
        next_[i] = found->second;
        found->second = i;
      }
    }
  }
  // The next record of `url` not yet given to a row.
  std::optional<std::size_t> Take(std::string_view url) {
    const auto found = first_.find(url);
    if (found == first_.end() || found->second == kNone) return std::nullopt;
    const std::size_t record = found->second;
    found->second = next_[record];
    return record;
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::unordered_map<std::string_view, std::size_t, NameHash, NamesEqual> first_;
  std::vector<std::size_t> next_;  // the record of the same url after each
};

// A record's fields taken back from its row, where they differ; views into
// the CSV text.
struct RecordChange {
  std::size_t record = 0;
  std::array<std::optional<std::string_view>, kTakenBack.size()> fields;
};

// Matches the rows of a CSV text with records, whose urls `urlOf(record)` and
// whose fields `fieldsOf(record)` give, and finds what each changes. Nothing is changed here, so
// that a refused file leaves every record as it was; the changes come in the records' order.
template <typename UrlOf, typename FieldsOf>
CsvImport MatchRows(std::string& csvText, std::size_t records, UrlOf urlOf, FieldsOf fieldsOf,
                    std::vector<RecordChange>& changes) {
  CsvReader reader(csvText);
  if (!reader.Next()) {
    throw Error("CSV文件第1行没有“" + std::string(GridTitles[kUrlColumn]) + "”一列");
  }
  const Columns columns = ColumnsOf(reader.Fields(), reader.Line());
  RecordsByUrl byUrl(records, urlOf);
  CsvImport outcome;
  for (std::size_t row = 2; reader.Next(); ++row) {
    const std::vector<std::string_view>& fields = reader.Fields();
    for (const CatalogField field : kTakenBack) {
      const auto& column = columns[static_cast<std::size_t>(field)];
      if (column && !FieldCanHold(fields[*column])) {
        throw Error("CSV文件第" + std::to_string(row) + "行的" + std::string(TitleOf(field)) +
                    "含有“|”或换行，书目不能保存它");
      }
    }
    const std::string_view url = fields[*columns[kUrlColumn]];
    const std::optional<std::size_t> record = byUrl.Take(url);
    if (!record) {
      outcome.unmatched.push_back({row, std::string(url)});
      continue;
    }
    const CatalogLineFields old = fieldsOf(*record);
    if (columns[kPagesColumn] && fields[*columns[kPagesColumn]] != old.Field(CatalogField::pages)) {
      ++outcome.otherPages;
    }
    RecordChange change{*record, {}};
    bool changed = false;
    for (std::size_t i = 0; i < kTakenBack.size(); ++i) {
      const auto& column = columns[static_cast<std::size_t>(kTakenBack[i])];
      if (!column || fields[*column] == old.Field(kTakenBack[i])) continue;
      change.fields[i] = fields[*column];
      changed = true;
    }
    if (changed) changes.push_back(change);
  }
  std::sort(changes.begin(), changes.end(),
            [](const RecordChange& a, const RecordChange& b) { return a.record < b.record; });
  for (const RecordChange& change : changes) outcome.changed.push_back(change.record);
  return outcome;
}

void Apply(const RecordChange& change, CatalogRecord& record) {
  for (std::size_t i = 0; i < kTakenBack.size(); ++i) {
    if (change.fields[i]) record.Field(kTakenBack[i]).assign(*change.fields[i]);
  }
}

}  // namespace

std::string CatalogCsv(const CatalogRecords& records) {
  std::string csv = CatalogCsvStart();
  for (const CatalogRecord& record : records) {
    std::array<std::string_view, kCatalogFieldCount> fields;
    for (const CatalogField field : kCatalogFields) {
      fields[static_cast<std::size_t>(field)] = record.Field(field);
    }
    AppendCsvRow(csv, fields);
  }
  return csv;
}

std::string CatalogCsvOfText(std::string_view catalogText) {
  std::string csv = CatalogCsvStart();
  csv.reserve(catalogText.size() + catalogText.size() / 8 + csv.size());
  for (const std::string_view line : LinesWithEnds(catalogText)) {
    AppendCsvRow(csv,
                 CatalogLineFields::Of(line.substr(0, line.size() - LineEndSize(line))).fields);
  }
  return csv;
}

namespace {

// Up to the last title: a spreadsheet may have added columns behind it.
std::string CatalogCsvKindStart() {
  const std::string start = CatalogCsvStart();
  return start.substr(0, start.size() - 2);
}

}  // namespace

bool IsCatalogCsv(std::string_view bytes) { return bytes.starts_with(CatalogCsvKindStart()); }

void RefuseCsvAsCatalog(std::string_view bytes, const std::string& path) {
  if (IsCatalogCsv(bytes)) throw Error("“" + path + "”是导出的CSV文件，不是书目");
}

std::string ReadCatalogFile(const std::string& path) {
  std::string bytes = platform::ReadWholeFile(path);
  RefuseCsvAsCatalog(bytes, path);
  platform::RemoveStaleTemporaryFilesOf(path);
  return bytes;
}

void WriteCatalogCsv(std::string_view csv, const std::string& catalogPath,
                     const std::string& csvPath) {
  if (platform::SameFile(csvPath, catalogPath)) {
    throw Error("“" + csvPath + "”就是要导出的书目，不能把CSV写在它上面");
  }
  ReplaceExportFile(csvPath, csv, CatalogCsvKindStart(),
                    "“" + csvPath + "”已经存在，不是导出的CSV文件，不能把CSV写在它上面");
}

CsvImport ImportCsv(std::string csvBytes, CatalogRecords& records) {
  std::string text = CsvText(std::move(csvBytes));
  std::vector<RecordChange> changes;
  const auto fieldsOf = [&](std::size_t record) {
    CatalogLineFields fields;
    for (const CatalogField field : kCatalogFields) {
      fields.fields[static_cast<std::size_t>(field)] = records[record].Field(field);
    }
    return fields;
  };
  const auto urlOf = [&](std::size_t record) -> std::string_view { return records[record].Url(); };
  CsvImport outcome = MatchRows(text, records.size(), urlOf, fieldsOf, changes);
  for (const RecordChange& change : changes) Apply(change, records[change.record]);
  return outcome;
}

void ExportCatalogCsv(const std::string& catalogPath, const std::string& csvPath) {
  WriteCatalogCsv(CatalogCsvOfText(LoadCatalogText(catalogPath)), catalogPath, csvPath);
}

CsvImport ImportCatalogCsv(const std::string& csvPath, const std::string& catalogPath) {
  std::string csv = CsvText(platform::ReadWholeFile(csvPath));
  const std::string bytes = ReadCatalogFile(catalogPath);
  std::string replacement;
  CsvImport outcome;
  {
    // The lines stay in the file's text, and the fields of a line are
    // split only where a row looks at them.
    const std::string text = DecodeCp936(bytes);
    const std::vector<std::string_view> lines = LinesWithEnds(text);
    const auto lineText = [&](std::size_t line) {
      return lines[line].substr(0, lines[line].size() - LineEndSize(lines[line]));
    };
    std::vector<RecordChange> changes;
    const auto urlOf = [&](std::size_t line) {
      return CatalogRecord::FieldOf(lineText(line), CatalogField::url);
    };
    const auto fieldsOf = [&](std::size_t line) { return CatalogLineFields::Of(lineText(line)); };
    outcome = MatchRows(csv, lines.size(), urlOf, fieldsOf, changes);
    if (changes.empty()) return outcome;
    // Lines no row changed keep their bytes, and every line its line end.
    const std::vector<std::string_view> byteLines = LinesWithEnds(bytes);
    replacement.reserve(bytes.size() + bytes.size() / 8);
    const char* copied = bytes.data();
    for (const RecordChange& change : changes) {
      const std::string_view line = byteLines[change.record];
      replacement.append(copied, line.data());
      CatalogRecord record(fieldsOf(change.record));
      Apply(change, record);
      replacement += EncodeCp936(record.Line());
      copied = line.data() + line.size() - LineEndSize(line);
    }
    replacement.append(copied, bytes.data() + bytes.size());
  }
  ReplaceKeepingBackups({{catalogPath, std::move(replacement)}}, WhenUnchanged::kSave,
                        BackupCause::kImport);
  return outcome;
}

}  // namespace shelvix::editor
