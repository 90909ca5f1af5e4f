#include "catalog/carry_over.h"

#include <array>
#include <optional>

#include "catalog/book_info.h"
#include "formats/ascii_case.h"
#include "formats/line_file.h"
#include "formats/reader_files.h"
#include "formats/record.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// What this program writes where it knows nothing: the catalog's SS number,
// and a new bookinfo.dat's author and SS number.
constexpr std::string_view kNoSsNumber = "0";
constexpr std::string_view kNoAuthor = "Foldwren";

// The six fields of a catalog record as GetField gives them, in one pass
// over a catalog of thousands.
using RecordFields = std::array<std::string_view, 6>;

RecordFields FieldsOf(std::string_view record) {
  RecordFields fields;
  for (std::string_view& field : fields) {
    const std::size_t end = record.find(kFieldSeparator);
    field = record.substr(0, end);
    if (end == std::string_view::npos) break;
    record.remove_prefix(end + kFieldSeparator.size());
  }
  return fields;
}

std::string UrlKey(std::string_view url) {
  std::string key(url);
  for (char& c : key) c = AsciiLower(c);
  return key;
}

// The folder name a record was made from: its url's last part.
std::string_view FolderNameOf(std::string_view url) {
  const std::size_t separator = url.rfind('\\');
  return separator == std::string_view::npos ? url : url.substr(separator + 1);
}

// A bookinfo.dat value worth a catalog field: there, not the default a new
// file holds, and without a separator that would split the record.
std::optional<std::string_view> KnownValue(const StringList& lines, std::string_view name,
                                           std::string_view unknown) {
  const std::optional<std::string_view> value = FindValue(lines, name);
  if (!value || value->empty() || *value == unknown ||
      value->find(kFieldSeparator) != std::string_view::npos) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

void CarryOver::ReadReplacedCatalog(const std::string& path) {
  if (!keepEdits_ || !platform::FileExists(path)) return;
  const StringList lines = LoadLines(path);
  replaced_.reserve(replaced_.size() + lines.size());
  for (const std::string& line : lines) {
    const RecordFields fields = FieldsOf(line);
    const std::string_view url = fields[1];
    if (url.empty()) continue;
    Replaced record;
    record.titleEdited = !fields[0].empty() && fields[0] != FolderNameOf(url);
    if (record.titleEdited) record.title = fields[0];
    record.author = fields[3];
    record.ssNumber = fields[4];
    record.date = fields[5];
    replaced_.insert_or_assign(UrlKey(url), std::move(record));
  }
}

std::string CarryOver::Record(std::string_view name, std::string_view url, long long pages,
                              const StringList* bookInfo) {
  std::string_view title = name;
  std::string_view author;
  std::string_view ssNumber = kNoSsNumber;
  std::string_view date;
  if (const auto old = replaced_.find(UrlKey(url)); old != replaced_.end()) {
    Replaced& record = old->second;
    record.found = true;
    ++counts_.kept;
    if (record.titleEdited) title = record.title;
    author = record.author;
    ssNumber = record.ssNumber;
    date = record.date;
  } else {
    ++counts_.added;
  }
  if (fillFromBookInfo_ && bookInfo) {
    bool filled = false;
    if (author.empty()) {
      if (const auto known = KnownValue(*bookInfo, "作者", kNoAuthor)) {
        author = *known;
        filled = true;
      }
    }
    if (ssNumber.empty() || ssNumber == kNoSsNumber) {
      if (const auto known = KnownValue(*bookInfo, "SS号", kNoSsNumber)) {
        ssNumber = *known;
        filled = true;
      }
    }
    counts_.filled += filled;
  }
  return CatalogRecord(title, url, pages, author, ssNumber, date);
}

CarryOverCounts CarryOver::Counts() const {
  CarryOverCounts counts = counts_;
  for (const auto& [url, record] : replaced_) counts.dropped += !record.found;
  return counts;
}

}  // namespace shelvix
