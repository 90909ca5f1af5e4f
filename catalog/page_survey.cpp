/*
 * Gathers page numbers and empty files during a listing, then works out the gaps between the
 * numbers. Names arrive through Add and sizes through the callback set in the constructor; Finish
 * moves the result out, so it must come last.
 */
#include "catalog/page_survey.h"

#include <algorithm>

#include "catalog/scan.h"

namespace shelvix {
namespace {

constexpr std::size_t kMaxDigits = 18;  // below 2^63 however they read

}  // namespace

std::uint64_t PageNumberOf(std::string_view name) {
  constexpr std::size_t kExtension = 4;  // ".pdg"
  if (name.size() < 1 + kExtension || name.front() != '0') return 0;
  std::string_view digits = name.substr(0, name.size() - kExtension);
  if (name[digits.size()] != '.') return 0;
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant == std::string_view::npos) return 0;
  // Leading zeros go before the length check, so padding never makes a number too long.
  digits.remove_prefix(significant);
  if (digits.size() > kMaxDigits) return 0;
  std::uint64_t number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return number;
}

PageSurveyor::PageSurveyor(PageSurveyRequest request) : request_(request) {
  sizes_.wanted = IsPageFileName;
  // The callback holds this object's address, so a copied surveyor would report into the original.
  sizes_.visit = [this](std::string_view name, std::uint64_t size) { AddSize(name, size); };
}

void PageSurveyor::Add(std::string_view name) {
  if (!request_.numbers) return;
  if (const std::uint64_t number = PageNumberOf(name)) numbers_.push_back(number);
}

void PageSurveyor::AddSize(std::string_view name, std::uint64_t size) {
  if (size != 0) return;
  if (survey_.emptyNames.size() < kListedEmptyPages) survey_.emptyNames.emplace_back(name);
  ++survey_.emptyPages;
}

PageSurvey PageSurveyor::Finish() {
  std::sort(numbers_.begin(), numbers_.end());
  std::uint64_t next = 1;  // the lowest number not yet seen
  for (const std::uint64_t number : numbers_) {
    if (number > next) {
      if (survey_.missing.size() < kListedMissingRanges)
        survey_.missing.push_back({next, number - 1});
      ++survey_.missingRanges;
    }
    // The maximum keeps duplicates harmless: 2, 2, 5 gives the ranges 1-1 and 3-4, the second 2
    // leaving next at 3.
    next = std::max(next, number + 1);
  }
  if (!numbers_.empty()) survey_.lowest = numbers_.front();
  numbers_ = {};
  return std::move(survey_);
}

}  // namespace shelvix
