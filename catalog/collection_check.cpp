/*
 * Checks books for missing or empty pages, wrong page counts, duplicates and disagreement with a
 * catalog, and writes the findings as CSV. Books reach one Checker either from a walk of the book
 * directories, through CheckObserver, or from the catalog's records read one by one. The Checker
 * applies the rules for a single book as it arrives and keeps only small keys for the duplicates.
 * Those are resolved in Finish, which therefore comes after the last book. Records that no book
 * claimed are known only once all directories are walked.
 */
#include "catalog/collection_check.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "catalog/book_info.h"
#include "catalog/folder_read.h"
#include "formats/book_info_file.h"
#include "formats/catalog_record.h"
#include "formats/csv.h"
#include "formats/export_file.h"
#include "formats/name_order.h"
#include "formats/reader_files.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// Folders a duplicate's line names besides its own, at most.
constexpr std::size_t kListedTwins = 10;
// Marks a book without a catalog record, and in DuplicateIndex also the end of a group's chain, so
// no real record or book may have this number.
constexpr std::uint32_t kNoRecord = UINT32_MAX;

struct Texts {
  std::string english;
  std::string chinese;
};

std::string FolderNameOf(std::string_view folder) {
  const std::size_t separator = folder.rfind(platform::kSeparator);
  return std::string(separator == std::string_view::npos ? folder : folder.substr(separator + 1));
}

// "157, 200–203".
std::string RangesText(const std::vector<PageRange>& ranges) {
  std::string text;
  for (const PageRange& range : ranges) {
    if (!text.empty()) text += ", ";
    text += std::to_string(range.first);
    if (range.last != range.first) text += "–" + std::to_string(range.last);
  }
  return text;
}

// The survey may list fewer ranges than it counted. With missing pages 157 and 200 to 203 listed
// out of 25 ranges, the text reads "missing 157, 200–203 … (the first 2 of 25 ranges)". The
// starting number is told only when it is above 1.
Texts MissingPagesTexts(const PageSurvey& survey) {
  const std::string ranges = RangesText(survey.missing);
  Texts texts;
  if (survey.lowest > 1) {
    const std::string lowest = std::to_string(survey.lowest);
    texts = {"numbered from " + lowest + "; missing " + ranges,
             "从" + lowest + "起编号；缺" + ranges};
  } else {
    texts = {"missing " + ranges, "缺" + ranges};
  }
  if (survey.missingRanges > survey.missing.size()) {
    const std::string all = std::to_string(survey.missingRanges);
    texts.english +=
        " … (the first " + std::to_string(survey.missing.size()) + " of " + all + " ranges)";
    texts.chinese += "…（共" + all + "处，列出前" + std::to_string(survey.missing.size()) + "处）";
  }
  return texts;
}

Texts EmptyPagesTexts(const PageSurvey& survey) {
  std::string names;
  for (const std::string& name : survey.emptyNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  // The names may be only some of the empty files, while the count in the text covers them all;
  // the ellipsis tells the two apart.
  if (survey.emptyPages > survey.emptyNames.size()) names += ", …";
  const std::string count = std::to_string(survey.emptyPages);
  return {count + (survey.emptyPages == 1 ? " empty page file: " : " empty page files: ") + names,
          count + "个空页文件：" + names};
}

// A bookinfo.dat value worth a key: there and not the default of a new file.
std::string_view KnownValue(const StringList* bookInfo, std::string_view name,
                            std::string_view unknown = {}) {
  if (!bookInfo) return {};
  const std::optional<std::string_view> value = FindValue(*bookInfo, name);
  // With the default `unknown`, which is empty, an empty value counts as not known. The result is
  // a view into the lines of `bookInfo`, so a caller that outlives them has to copy it, as KeysOf
  // does.
  if (!value || *value == unknown) return {};
  return *value;
}

// What a book is known by, for the duplicates and for the reports.
struct BookKeys {
  std::string title;
  std::string ssNumber;  // empty when unknown
};

// Picks each key from the best source that has it: the title from the record, then bookinfo.dat,
// then the folder's name; the SS number from the record, then bookinfo.dat, else empty. Null
// stands for a missing source. The result depends on nothing but the arguments, which lets
// KeysAgain rebuild it later.
BookKeys KeysOf(const CatalogRecord* record, const StringList* bookInfo, std::string_view name) {
  BookKeys keys;
  if (record && !record->BookName().empty()) {
    keys.title = record->BookName();
  } else if (const std::string_view title = KnownValue(bookInfo, kBookInfoTitle); !title.empty()) {
    keys.title = title;
  } else {
    keys.title = name;
  }
  if (record && !record->SsNumber().empty() && record->SsNumber() != kUnknownSsNumber) {
    keys.ssNumber = record->SsNumber();
  } else {
    keys.ssNumber = KnownValue(bookInfo, kBookInfoSsNumber, kUnknownSsNumber);
  }
  return keys;
}

// The 64-bit FNV-1a hash, starting from its standard offset basis. Each byte goes through unsigned
// char first: a negative char, as in UTF-8 text where char is signed, would otherwise be
// sign-extended and flip the upper bits too.
std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = 14695981039346656037ull) {
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Books that share a key, found by its hash as the books come; the keys
// themselves are compared only within a group at the end, so a collection
// costs a few words per book and no pairwise compare.
class DuplicateIndex {
 public:
  // Chains books with the same hash through next_, with the group holding both ends. Books 3, 7
  // and 9 give next_[3] = 7, next_[7] = 9 and a group from 3 to 9. A book may be added only once
  // per index: adding the last one again would link it to itself, and Candidates would never leave
  // the chain. An empty key joins no group.
  void Add(std::uint32_t book, std::string_view key) {
    if (key.empty()) return;
    const std::uint64_t hash = Fnv1a(key);
    // Grown before the group is looked up, so that the first book of a group has a slot as well,
    // which a later book then writes its number into. Skipped numbers in between hold kNoRecord.
    if (next_.size() <= book) next_.resize(book + 1, kNoRecord);
    const auto [group, added] = groups_.try_emplace(hash, Group{book, book});
    if (added) return;
    next_[group->second.last] = book;
    group->second.last = book;
  }

  // Groups of two books or more sharing a hash, by their first book.
  std::vector<std::vector<std::uint32_t>> Candidates() const {
    std::vector<std::vector<std::uint32_t>> candidates;
    for (const auto& [hash, group] : groups_) {
      // Only one book has this hash, so there is nothing to compare.
      if (group.first == group.last) continue;
      std::vector<std::uint32_t>& books = candidates.emplace_back();
      for (std::uint32_t book = group.first; book != kNoRecord; book = next_[book]) {
        books.push_back(book);
      }
    }
    // The map gives its groups in no fixed order; sorting makes the report the same from run to
    // run.
    std::sort(candidates.begin(), candidates.end());
    return candidates;
  }

 private:
  struct Group {
    std::uint32_t first;
    std::uint32_t last;
  };
  std::unordered_map<std::uint64_t, Group> groups_;
  std::vector<std::uint32_t> next_;  // per book: the next one of its group
};

// The separator keeps the two parts from running together: without it, "A1" with 2 pages and "A"
// with 12 pages would both give "A12". The key is never empty, so every book takes part in the
// title comparison.
std::string TitleKey(const BookKeys& keys, long long pages) {
  return keys.title + '\x1f' + std::to_string(pages);
}

// The rules, applied to one book at a time and, for the duplicates, to all
// of them at the end.
class Checker {
 public:
  // Keeps a reference to the catalog, which must outlive the checker. One record is parsed for
  // each line, so a record's number is also its line's index, and found_ runs parallel to
  // records_.
  explicit Checker(const std::optional<CheckedCatalog>& catalog) : catalog_(catalog) {
    if (!catalog_) return;
    records_.reserve(catalog_->lines.size());
    for (const std::string& line : catalog_->lines) {
      records_.push_back(CatalogRecord::Parse(line));
      found_.push_back(false);
    }
  }

  bool HasCatalog() const { return catalog_.has_value(); }

  // The catalog record of a folder; kNoRecord when none names it.
  std::uint32_t RecordOf(const std::string& folder) {
    if (!catalog_) return kNoRecord;
    // The map is built at the first lookup, so CheckCatalogBooks, which knows each record's number
    // already, does not pay for it. Urls are turned into native folders and case-folded, as the
    // folder looked up is.
    if (byFolder_.empty() && !records_.empty()) {
      byFolder_.reserve(records_.size());
      for (std::uint32_t i = 0; i < records_.size(); ++i) {
        if (records_[i].Url().empty()) continue;
        // When several records name one folder, the first keeps it. The later ones stay unmatched,
        // and CheckCollection then looks at their folder on its own.
        byFolder_.try_emplace(NameKeyIgnoringCase(catalog_->folderOf(records_[i].Url())), i);
      }
    }
    const auto record = byFolder_.find(NameKeyIgnoringCase(folder));
    return record == byFolder_.end() ? kNoRecord : record->second;
  }

  // Applies the rules that need one book only and files its keys for the duplicates. `bookInfo`
  // may be null and is used only during the call, since the keys are copied. `record` is kNoRecord
  // when no record names the folder.
  void Book(const std::string& folder, const std::string& name, long long pages,
            const PageSurvey& survey, const StringList* bookInfo, std::uint32_t record) {
    const CatalogRecord* catalogRecord = record == kNoRecord ? nullptr : &records_[record];
    if (catalogRecord) found_[record] = true;
    const BookKeys keys = KeysOf(catalogRecord, bookInfo, name);
    const auto add = [&](ProblemKind kind, Texts texts) {
      Add(kind, folder, keys.title, std::move(texts), record);
    };
    if (!survey.missing.empty()) add(ProblemKind::kMissingPages, MissingPagesTexts(survey));
    if (survey.emptyPages > 0) add(ProblemKind::kEmptyPages, EmptyPagesTexts(survey));
    const std::string_view stated = KnownValue(bookInfo, kBookInfoPages);
    // Compared as text, so a stated "0120" differs from a counted 120. A missing or empty value is
    // not a mismatch.
    if (!stated.empty() && stated != std::to_string(pages)) {
      const std::string counted = std::to_string(pages);
      add(ProblemKind::kPageCount,
          {"bookinfo.dat gives " + std::string(stated) + " pages, the folder holds " + counted,
           "bookinfo.dat的页数为" + std::string(stated) + "，文件夹里有" + counted + "页"});
    }
    if (HasCatalog() && !catalogRecord) {
      add(ProblemKind::kNotInCatalog, {"not in the catalog", "不在书目中"});
    }
    // A book's number is its index in books_, taken before the book is appended. Both duplicate
    // indexes and fromBookInfo_ use this number.
    const auto book = static_cast<std::uint32_t>(books_.size());
    // Keys that only bookinfo.dat gives are kept; the others follow from
    // the folder and the catalog again, so that most books cost no copy.
    const BookKeys plain = KeysOf(catalogRecord, nullptr, name);
    if (keys.title != plain.title || keys.ssNumber != plain.ssNumber) {
      fromBookInfo_.emplace(static_cast<std::uint32_t>(books_.size()), keys);
    }
    books_.push_back({folder, pages, record});
    sameSsNumber_.Add(book, keys.ssNumber);
    sameTitle_.Add(book, TitleKey(keys, pages));
  }

  // The record's book is not where its url says.
  void Gone(std::uint32_t record, const std::string& folder, bool folderExists) {
    // Nothing was read from the folder, so the title comes from the record, or from the folder's
    // name when the record has none. The book does not enter books_ and takes no part in the
    // duplicates.
    const BookKeys keys = KeysOf(&records_[record], nullptr, FolderNameOf(folder));
    Add(ProblemKind::kBookGone, folder, keys.title,
        folderExists ? Texts{"no page files in the folder", "文件夹里没有页文件"}
                     : Texts{"folder not found", "文件夹不存在"},
        record);
  }

  // The records no book of the walk matched.
  std::vector<std::uint32_t> Unmatched() const {
    std::vector<std::uint32_t> unmatched;
    for (std::uint32_t i = 0; i < found_.size(); ++i) {
      if (!found_[i]) unmatched.push_back(i);
    }
    return unmatched;
  }

  const CatalogRecord& Record(std::uint32_t record) const { return records_[record]; }
  // Needs a catalog. CheckCollection asks HasCatalog first, and CheckCatalogBooks has no record
  // numbers to pass without one.
  std::string FolderOfRecord(std::uint32_t record) const {
    return catalog_->folderOf(records_[record].Url());
  }

  // Call once, after the last Book and Gone: duplicates need all the books, and the problems are
  // moved out. Two books that share both an SS number and a title with page count are told under
  // each of the two rules.
  CollectionCheck Finish(ScanTotals totals) {
    AddDuplicates(
        sameSsNumber_, [](const BookKeys& keys, long long) { return keys.ssNumber; },
        [](const BookKeys& keys, long long) -> Texts {
          return {"same SS number " + keys.ssNumber + " as: ", "SS号" + keys.ssNumber + "相同："};
        });
    AddDuplicates(
        sameTitle_, [](const BookKeys& keys, long long pages) { return TitleKey(keys, pages); },
        [](const BookKeys&, long long pages) -> Texts {
          const std::string count = std::to_string(pages);
          return {"probably the same book (same title, " + count + " pages) as: ",
                  "书名和页数（" + count + "）相同，可能是同一本书："};
        });
    CollectionCheck check;
    // Groups the report by kind, in the order of the enumerators, while problems of one kind keep
    // the order in which they were found.
    std::stable_sort(problems_.begin(), problems_.end(),
                     [](const Problem& a, const Problem& b) { return a.kind < b.kind; });
    for (const Problem& problem : problems_) ++check.counts[static_cast<std::size_t>(problem.kind)];
    check.problems = std::move(problems_);
    check.totals = std::move(totals);
    return check;
  }

 private:
  struct BookRef {
    std::string folder;
    long long pages = 0;
    std::uint32_t record = kNoRecord;
  };

  void Add(ProblemKind kind, const std::string& folder, std::string title, Texts texts,
           std::uint32_t record) {
    Problem problem{
        kind,        folder, std::move(title), std::move(texts.english), std::move(texts.chinese),
        std::nullopt};
    // The marker stays inside this file: outside, a problem without a record has an empty
    // optional.
    if (record != kNoRecord) problem.record = record;
    problems_.push_back(std::move(problem));
  }

  // The keys of a book as they were taken when it was found.
  BookKeys KeysAgain(std::uint32_t book) const {
    // Book stored the keys here only when bookinfo.dat changed them. For the other books the
    // record and the folder's name give the same keys again, as long as both functions call KeysOf
    // with the same sources.
    if (const auto kept = fromBookInfo_.find(book); kept != fromBookInfo_.end()) {
      return kept->second;
    }
    const BookRef& ref = books_[book];
    return KeysOf(ref.record == kNoRecord ? nullptr : &records_[ref.record], nullptr,
                  FolderNameOf(ref.folder));
  }

  // Turns each hash group into groups of truly equal keys and adds one problem for each member,
  // naming the others. Three equal books give three problems. `keyOf` has to build the key exactly
  // as Book did for `index`, or equal books would not meet again.
  template <typename KeyOf, typename TextsOf>
  void AddDuplicates(const DuplicateIndex& index, KeyOf keyOf, TextsOf textsOf) {
    for (const std::vector<std::uint32_t>& candidates : index.Candidates()) {
      // Books whose keys only share a hash part here.
      std::vector<std::pair<std::string, std::vector<std::uint32_t>>> groups;
      std::vector<BookKeys> keys;
      for (const std::uint32_t book : candidates) {
        keys.push_back(KeysAgain(book));
        const std::string key = keyOf(keys.back(), books_[book].pages);
        // A linear search is enough, as a second key appears here only when two different keys
        // have the same hash.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&key](const auto& g) { return g.first == key; });
        if (key.empty()) continue;
        // The insertion may move the vector's storage, so the iterator is taken anew from its
        // result.
        if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
        // Members are positions in `candidates` and `keys`, not book numbers: with candidates 4, 9
        // and 12, member 1 is book 9.
        group->second.push_back(static_cast<std::uint32_t>(keys.size() - 1));
      }
      for (const auto& [key, members] : groups) {
        if (members.size() < 2) continue;
        for (const std::uint32_t member : members) {
          const BookRef& book = books_[candidates[member]];
          Texts texts = textsOf(keys[member], book.pages);
          std::string twins;
          std::size_t listed = 0;
          for (const std::uint32_t other : members) {
            if (other == member || listed == kListedTwins) continue;
            if (!twins.empty()) twins += ", ";
            twins += books_[candidates[other]].folder;
            ++listed;
          }
          // The book itself is not one of its twins. In a group of 13, each line lists 10 folders
          // and leaves 13 - 1 - 10 = 2; the English text then says "and 2 more", while the Chinese
          // one gives the total of 12 others.
          const std::size_t more = members.size() - 1 - listed;
          texts.english += twins;
          texts.chinese += twins;
          if (more > 0) {
            texts.english += " and " + std::to_string(more) + " more";
            texts.chinese += "等" + std::to_string(members.size() - 1) + "个";
          }
          Add(ProblemKind::kDuplicate, book.folder, keys[member].title, std::move(texts),
              book.record);
        }
      }
    }
  }

  const std::optional<CheckedCatalog>& catalog_;
  std::vector<CatalogRecord> records_;
  std::vector<bool> found_;
  std::unordered_map<std::string, std::uint32_t> byFolder_;  // by case-folded native folder
  std::vector<BookRef> books_;
  std::unordered_map<std::uint32_t, BookKeys> fromBookInfo_;  // by book
  DuplicateIndex sameSsNumber_;
  DuplicateIndex sameTitle_;
  std::vector<Problem> problems_;
};

// Tells the checker of each book the walk finds; the walks of the earlier
// directories count in what each report tells.
class CheckObserver : public ScanObserver {
 public:
  // `before` is the caller's running total, held by reference. It must not change during a walk,
  // or the books of the current directory would be counted twice in the progress. `records` must
  // be the list the walk appends to, since BookFound empties it.
  CheckObserver(Checker& checker, ScanObserver* observer, const ScanTotals& before,
                StringList& records)
      : checker_(checker), observer_(observer), before_(before), records_(records) {}

  void FolderVisited(const ScanTotals& totals, const std::string& folder) override {
    if (!observer_) return;
    // Only the three counts are passed on; the lists of left-out and unreadable folders are not
    // part of the progress.
    ScanTotals all;
    all.books = before_.books + totals.books;
    all.pages = before_.pages + totals.pages;
    all.folders = before_.folders + totals.folders;
    observer_->FolderVisited(all, folder);
  }
  bool CancelRequested() override { return observer_ && observer_->CancelRequested(); }
  void BookFound(const FoundBook& book) override {
    checker_.Book(book.folder, book.name, book.pages, book.pageSurvey, book.bookInfo,
                  checker_.RecordOf(book.folder));
    // The check keeps no catalog: the book's record goes as soon as the
    // walk made it.
    records_.clear();
  }

 private:
  Checker& checker_;
  ScanObserver* observer_;
  const ScanTotals& before_;
  StringList& records_;
};

// Takes `more` by value so that its folder names can be moved instead of copied. They are
// appended, which keeps the directories in the order they were walked.
void Add(ScanTotals& totals, ScanTotals more) {
  totals.books += more.books;
  totals.pages += more.pages;
  totals.folders += more.folders;
  for (std::string& folder : more.leftOut) totals.leftOut.push_back(std::move(folder));
  for (std::string& folder : more.unreadable) totals.unreadable.push_back(std::move(folder));
}

// Shared by the walk and the reading of single folders, so a book is surveyed alike either way.
// Page numbers are always surveyed, file sizes only on request.
PageSurveyRequest SurveyOf(const CheckRequest& request) {
  return {.numbers = true, .sizes = request.pageSizes};
}

// Reads the folder a record names on its own; nullopt when it is no folder.
std::optional<FolderRead> ReadRecordFolder(const std::string& folder, const CheckRequest& request) {
  // An empty optional means that there is no such folder, which callers report differently from a
  // folder that exists but holds no book.
  if (folder.empty() || !platform::DirectoryExists(folder)) return std::nullopt;
  return ReadFolder(folder, {}, true, SurveyOf(request));
}

// This row heads the report and is also what WriteCheckCsv passes on as the header of such a file,
// so both uses change together.
std::vector<std::string> CheckCsvTitles() { return {"问题", "书名", "文件夹", "详情"}; }

}  // namespace

// These names are plain ASCII words, unlike the Chinese captions of KindCaption, which go into the
// CSV. A kind without a case gives an empty name.
std::string_view KindName(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kMissingPages:
      return "missing-pages";
    case ProblemKind::kEmptyPages:
      return "empty-pages";
    case ProblemKind::kPageCount:
      return "page-count";
    case ProblemKind::kDuplicate:
      return "duplicate";
    case ProblemKind::kBookGone:
      return "book-gone";
    case ProblemKind::kNotInCatalog:
      return "not-in-catalog";
  }
  return {};
}

std::string_view KindCaption(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::kMissingPages:
      return "缺页";
    case ProblemKind::kEmptyPages:
      return "空页";
    case ProblemKind::kPageCount:
      return "页数不符";
    case ProblemKind::kDuplicate:
      return "重复";
    case ProblemKind::kBookGone:
      return "书已不在";
    case ProblemKind::kNotInCatalog:
      return "未入书目";
  }
  return {};
}

// Walks the directories first and only then asks for the unmatched records, because a book found
// in any directory may claim a record.
CollectionCheck CheckCollection(const CheckRequest& request) {
  Checker checker(request.catalog);
  ScanTotals totals;
  ScanOptions options;
  options.jobs = request.jobs;
  // The folders themselves: nothing of the records goes to the reader.
  options.urlOf = [](const std::string& folder) { return folder; };
  options.pageSurvey = SurveyOf(request);
  options.lookIntoBookInfo = true;
  for (const std::string& directory : request.bookDirectories) {
    StringList records;
    CheckObserver observer(checker, request.observer, totals, records);
    // The observer lives for one directory, so the pointer is set anew before each walk.
    options.observer = &observer;
    // The totals grow only after the walk has returned; until then the observer reads them as the
    // sum of the earlier directories.
    Add(totals, ScanBookFolders(directory, options, records));
  }
  // A record no book matched may name a book outside the directories, or
  // one inside another book's folder, where the walk does not look.
  if (checker.HasCatalog()) {
    // A record whose folder still reads as a book is passed over: it is not reported as gone, and
    // its pages and keys are not checked either.
    for (const std::uint32_t record : checker.Unmatched()) {
      const std::string folder = checker.FolderOfRecord(record);
      const std::optional<FolderRead> read = ReadRecordFolder(folder, request);
      if (!read || read->kind != FolderRead::Kind::kBook)
        checker.Gone(record, folder, read.has_value());
    }
  }
  return checker.Finish(std::move(totals));
}

// Goes through the records instead of walking directories, so books the catalog lacks do not come
// up here. Without a catalog there are no records, and the result is empty.
CollectionCheck CheckCatalogBooks(const CheckRequest& request) {
  Checker checker(request.catalog);
  ScanTotals totals;
  const std::size_t records = request.catalog ? request.catalog->lines.size() : 0;
  for (std::uint32_t record = 0; record < records; ++record) {
    // Asked before each folder is read. The exception leaves the function without a result, so a
    // cancelled check gives no partial report.
    if (request.observer && request.observer->CancelRequested()) throw ScanCancelled{};
    const std::string folder = checker.FolderOfRecord(record);
    std::optional<FolderRead> read = ReadRecordFolder(folder, request);
    if (read) ++totals.folders;
    // A folder that exists but refused to be read says nothing about its book, so it goes to the
    // unreadable ones and is not reported as gone.
    if (read && read->kind == FolderRead::Kind::kRefused) {
      totals.unreadable.push_back(folder);
    } else if (!read || read->kind != FolderRead::Kind::kBook) {
      checker.Gone(record, folder, read.has_value());
    } else {
      ++totals.books;
      totals.pages += read->pages;
      const BookInfoFile& bookInfo = read->bookInfo;
      // When bookinfo.dat is absent or could not be read, null is passed: the page count rule then
      // finds nothing to compare, and the keys come from the record and the folder's name.
      const bool readable = bookInfo.exists && !bookInfo.failure;
      checker.Book(folder, FolderNameOf(folder), read->pages, read->pageSurvey,
                   readable ? &bookInfo.lines : nullptr, record);
    }
    // Told after the folder was dealt with, so the totals include it. Records whose folder is gone
    // are told too, which moves the progress on for every record.
    if (request.observer) request.observer->FolderVisited(totals, folder);
  }
  return checker.Finish(std::move(totals));
}

// The header row is written even when there are no problems. Details are the Chinese ones, in
// keeping with the captions and titles.
std::string CheckCsv(const CollectionCheck& check) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(check.problems.size() + 1);
  rows.push_back(CheckCsvTitles());
  for (const Problem& problem : check.problems) {
    rows.push_back({std::string(KindCaption(problem.kind)), problem.title, problem.folder,
                    problem.chineseDetail});
  }
  return WriteCsv(rows);
}

void WriteCheckCsv(const CollectionCheck& check, const std::string& csvPath) {
  ReplaceExportFile(csvPath, CheckCsv(check), WriteCsv({CheckCsvTitles()}),
                    "“" + csvPath + "”已经存在，不是检查书目的CSV文件，不能把报告写在它上面");
}

}  // namespace shelvix
