#pragma once
// A one-line progress display on a terminal.

#include <chrono>
#include <iosfwd>

#include "catalog/scan.h"

namespace shelvix::cli {

// The line is cleared by an escape code, or where the terminal has none, by
// blanks over as many columns as the line took.
class TerminalProgress : public ScanObserver {
 public:
  explicit TerminalProgress(std::ostream& err, bool clearsByEscape = true)
      : err_(err), clearsByEscape_(clearsByEscape) {}
  void FolderVisited(const ScanTotals& totals, const std::string& folder) override;
  // Clears the line before other output follows.
  void Finish();

 private:
  void ClearLine();

  std::ostream& err_;
  const bool clearsByEscape_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
  std::size_t shownColumns_ = 0;
};

}  // namespace shelvix::cli
