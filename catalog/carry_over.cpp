/*
 * Indexes the records of the replaced catalogs by case-folded url, then merges each scanned book
 * with its old record and, where author or SS number stay unknown, with its bookinfo.dat lines.
 * Replaced catalogs have to be read before the first Record call, since a book looked up earlier
 * counts as added. Record marks the entries it meets, so the dropped books in Counts are right
 * only after the last one. Without keepEdits the index stays empty: books count as added and none
 * as dropped.
 */
#include "catalog/carry_over.h"

#include <optional>

#include "catalog/book_info.h"
#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "formats/name_order.h"
#include "formats/reader_files.h"
#include "formats/record.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// The folder name a record was made from: its url's last part.
std::string_view FolderNameOf(std::string_view url) {
  const std::size_t separator = url.rfind('\\');
  // A url without a backslash is taken whole; "a\b" gives "b".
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
  if (!keepEdits_) return;
  if (!platform::FileExists(path)) return;
  const StringList lines = LoadLines(path);
  replaced_.reserve(replaced_.size() + lines.size());
  for (const std::string& line : lines) {
    CatalogRecord record = CatalogRecord::Parse(line);
    if (record.url.empty()) continue;
    Replaced replaced;
    // A title equal to the folder name is no edit, so after a rename from "Book" to "book" the
    // scan's new name stands. Compared before bookName is moved from.
    replaced.titleEdited = !record.bookName.empty() && record.bookName != FolderNameOf(record.url);
    if (replaced.titleEdited) replaced.title = std::move(record.bookName);
    replaced.author = std::move(record.author);
    replaced.ssNumber = std::move(record.ssNumber);
    replaced.date = std::move(record.publicDate);
    // A url met twice, in one file or across files, keeps the later record.
    replaced_.insert_or_assign(NameKeyIgnoringCase(record.url), std::move(replaced));
  }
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
    const auto carry = [&carried](std::string& field, const std::string& kept) {
      // Compared before the overwrite, and once true it stays so; an empty kept value replaces the
      // scan's too.
      carried = carried || field != kept;
      field = kept;
    };
    if (replaced.titleEdited) carry(record.bookName, replaced.title);
    carry(record.author, replaced.author);
    carry(record.ssNumber, replaced.ssNumber);
    carry(record.publicDate, replaced.date);
    // Adds 0 or 1: a book with three edited fields counts once.
    counts_.kept += carried;
  } else {
    ++counts_.added;
  }
  if (fillFromBookInfo_ && bookInfo) {
    bool filled = false;
    if (record.author.empty()) {
      if (const auto known = KnownValue(*bookInfo, "作者", kUnknownAuthor)) {
        record.author = *known;
        filled = true;
      }
    }
    if (record.ssNumber.empty() || record.ssNumber == kUnknownSsNumber) {
      if (const auto known = KnownValue(*bookInfo, "SS号", kUnknownSsNumber)) {
        record.ssNumber = *known;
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
