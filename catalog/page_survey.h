#pragma once
// What a check of the collection wants to know of a book's page files
// beyond their count: which numbers are missing, and which files are empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace shelvix {

// Missing ranges listed per book at most; the rest are only counted, so
// that a book numbered 1 and 1000000000 costs no more than one of 2 pages.
inline constexpr std::size_t kListedMissingRanges = 1000;
// Names of empty page files listed per book at most.
inline constexpr std::size_t kListedEmptyPages = 20;

struct PageRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  bool operator==(const PageRange&) const = default;
};

// What the survey of a book is asked to find; with nothing asked the walk
// only counts pages.
struct PageSurveyRequest {
  bool numbers = false;  // the missing numbers
  bool sizes = false;    // the empty page files: a status call per page on POSIX
  bool Any() const { return numbers || sizes; }
};

struct PageSurvey {
  // The lowest number of a page file named "0" + digits + the page
  // extension; 0 when no page is so named.
  std::uint64_t lowest = 0;
  // The numbers missing between 1 and the highest, in ascending ranges: the
  // first kListedMissingRanges of them, and how many there are in all.
  std::vector<PageRange> missing;
  std::uint64_t missingRanges = 0;
  // Page files of 0 bytes: how many, and the first kListedEmptyPages names.
  std::uint64_t emptyPages = 0;
  std::vector<std::string> emptyNames;
};

// Built while a folder is listed, from the names the walk counts as pages.
class PageSurveyor {
 public:
  explicit PageSurveyor(PageSurveyRequest request);
  PageSurveyor(const PageSurveyor&) = delete;
  PageSurveyor& operator=(const PageSurveyor&) = delete;

  // A page file (or a folder so named, which the walk counts as a page).
  void Add(std::string_view name);
  // What the folder's listing asks for the sizes of its page files, which
  // it gives to the surveyor as it lists them; null when none are asked.
  const platform::SizeRequest* Sizes() const { return request_.sizes ? &sizes_ : nullptr; }
  // Sorts out the numbers; the surveyor is spent after it.
  PageSurvey Finish();

 private:
  void AddSize(std::string_view name, std::uint64_t size);

  PageSurveyRequest request_;
  platform::SizeRequest sizes_;
  std::vector<std::uint64_t> numbers_;
  PageSurvey survey_;
};

// The number of a page file named "0" followed by digits and the page
// extension ("000157.pdg" is 157); 0 when it is not so named or its number
// has more than 18 digits, which no book has and which would not fit.
std::uint64_t PageNumberOf(std::string_view name);

}  // namespace shelvix
