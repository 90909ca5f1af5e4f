#pragma once
// A read-only check of a collection: books with missing or empty pages or a
// bookinfo.dat that gives another page count, books held twice, and, against
// a catalog, records whose book is gone and books the catalog lacks. It
// writes nothing.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/scan.h"
#include "formats/string_list.h"

namespace shelvix {

enum class ProblemKind {
  kMissingPages,
  kEmptyPages,
  kPageCount,
  kDuplicate,
  kBookGone,
  kNotInCatalog,
};
inline constexpr std::size_t kProblemKinds = 6;

// The kind's name on the command line ("missing-pages").
std::string_view KindName(ProblemKind kind);
// Its name in the windows and in the CSV file ("缺页").
std::string_view KindCaption(ProblemKind kind);

struct Problem {
  ProblemKind kind = ProblemKind::kMissingPages;
  std::string folder;  // the book's native folder
  // The catalog's title, else bookinfo.dat's 书名, else the folder's name.
  std::string title;
  std::string detail;         // in English, for the command line
  std::string chineseDetail;  // for the windows and the CSV file
  // The catalog line it is about, when it was checked against a catalog.
  std::optional<std::size_t> record;
};

struct CollectionCheck {
  // By kind, in the order of ProblemKind; within a kind in the order the
  // books were found, a catalog's records in file order.
  std::vector<Problem> problems;
  std::array<std::size_t, kProblemKinds> counts{};  // problems per kind
  // Books looked at, and what the walk left out or could not read, as the
  // generation tells it.
  ScanTotals totals;
};

// A catalog to check the books against: its lines, and how a url names a
// native folder.
struct CheckedCatalog {
  StringList lines;
  std::function<std::string(std::string_view url)> folderOf;
};

struct CheckRequest {
  // Native, absolute, without trailing separator; walked in this order.
  std::vector<std::string> bookDirectories;
  std::optional<CheckedCatalog> catalog;
  bool pageSizes = true;  // look for empty page files
  unsigned jobs = kDefaultScanJobs;
  ScanObserver* observer = nullptr;  // progress and cancel, as the generation's
};

// Walks the book directories as the generation does (its rules, its order,
// its errors); ScanCancelled when the observer asks it to stop.
CollectionCheck CheckCollection(const CheckRequest& request);

// Checks the books a catalog names, each record's folder read on its own:
// what the windows check for the catalog of a category. request.bookDirectories
// is not used; no book is "not in the catalog".
CollectionCheck CheckCatalogBooks(const CheckRequest& request);

// The CSV file of a check: the titles 问题, 书名, 文件夹, 详情, and one row
// per problem, in Chinese as the windows show it.
std::string CheckCsv(const CollectionCheck& check);

// Writes CheckCsv(check) to `csvPath`. Throws Error, writing nothing, when
// a file is there that is not an earlier check's CSV file: a catalog, or
// anything else the report would destroy.
void WriteCheckCsv(const CollectionCheck& check, const std::string& csvPath);

}  // namespace shelvix
