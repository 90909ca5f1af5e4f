#include "catalog/carry_over.h"

#include <optional>

#include "catalog/book_info.h"
#include "formats/book_info_file.h"
#include "formats/catalog_record.h"
#include "formats/name_order.h"
#include "formats/reader_files.h"
#include "formats/record.h"

namespace shelvix {
namespace {

// The folder name a record was made from: its url's last part.
std::string_view FolderNameOf(std::string_view url) {
  const std::size_t separator = url.rfind('\\');
  // A url without a backslash is taken whole; "a\b" gives "b".
  return separator == std::string_view::npos ? url : url.substr(separator + 1);
}

// A title the user gave: one the scan, which writes the folder's name,
// would not have written.
bool TitleEdited(std::string_view title, std::string_view url) {
  return !title.empty() && title != FolderNameOf(url);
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

std::optional<CarryOver::Replaced> CarryOver::Replaced::Of(CatalogRecord record) {
  if (record.Url().empty()) return std::nullopt;
  Replaced replaced;
  replaced.titleEdited = TitleEdited(record.BookName(), record.Url());
  if (replaced.titleEdited) replaced.title = std::move(record.Field(CatalogField::bookName));
  replaced.url = std::move(record.Field(CatalogField::url));
  replaced.author = std::move(record.Field(CatalogField::author));
  replaced.ssNumber = std::move(record.Field(CatalogField::ssNumber));
  replaced.date = std::move(record.Field(CatalogField::publicDate));
  return replaced;
}

void CarryOver::TakeReplacedCatalog(const StringList& lines) {
  if (!keepEdits_) return;
  replaced_.reserve(replaced_.size() + lines.size());
  for (const std::string& line : lines) {
    std::optional<Replaced> replaced = Replaced::Of(CatalogRecord::Parse(line));
    if (!replaced) continue;
    std::string key = NameKeyIgnoringCase(replaced->url);
    replaced_.insert_or_assign(std::move(key), std::move(*replaced));
  }
}

std::size_t CarryOver::EditedBooks(const StringList& lines) {
  std::size_t edited = 0;
  // Read in place: a rescan counts them in every catalog it replaces.
  for (const std::string& line : lines) {
    const auto field = [&line](CatalogField which) { return CatalogRecord::FieldOf(line, which); };
    const std::string_view url = field(CatalogField::url);
    if (url.empty()) continue;
    edited += TitleEdited(field(CatalogField::bookName), url) ||
              !field(CatalogField::author).empty() ||
              field(CatalogField::ssNumber) != kUnknownSsNumber ||
              !field(CatalogField::publicDate).empty();
  }
  return edited;
}

std::string CarryOver::Record(std::string_view name, std::string_view url, long long pages,
                              const StringList* bookInfo) {
  CatalogRecord record = CatalogRecord::OfBook(name, url, pages);
  if (const auto old = replaced_.find(NameKeyIgnoringCase(url)); old != replaced_.end()) {
    Replaced& replaced = old->second;
    replaced.found = true;
    // Kept with its edits only when the old record gives a field a value
    // the scan alone would not have written.
    bool carried = false;
    const auto carry = [&](CatalogField field, const std::string& kept) {
      carried = carried || record.Field(field) != kept;
      record.Field(field) = kept;
    };
    if (replaced.titleEdited) carry(CatalogField::bookName, replaced.title);
    carry(CatalogField::author, replaced.author);
    carry(CatalogField::ssNumber, replaced.ssNumber);
    carry(CatalogField::publicDate, replaced.date);
    counts_.kept += carried;
  } else {
    ++counts_.added;
  }
  if (fillFromBookInfo_ && bookInfo) {
    bool filled = false;
    if (record.Author().empty()) {
      if (const auto known = KnownValue(*bookInfo, kBookInfoAuthor, kUnknownAuthor)) {
        record.Field(CatalogField::author) = *known;
        filled = true;
      }
    }
    if (record.SsNumber().empty() || record.SsNumber() == kUnknownSsNumber) {
      if (const auto known = KnownValue(*bookInfo, kBookInfoSsNumber, kUnknownSsNumber)) {
        record.Field(CatalogField::ssNumber) = *known;
        filled = true;
      }
    }
    counts_.filled += filled;
  }
  return record.Line();
}

CarryOverCounts CarryOver::Counts() const {
  CarryOverCounts counts = counts_;
  // Added to a copy, so a second call does not count the dropped books twice.
  for (const auto& [url, record] : replaced_) counts.dropped += !record.found;
  return counts;
}

}  // namespace shelvix
