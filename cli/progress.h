#pragma once
// A one-line progress display on a terminal.

#include <chrono>
#include <iosfwd>

#include "catalog/scan.h"

namespace shelvix::cli {

class TerminalProgress : public ScanObserver {
 public:
  explicit TerminalProgress(std::ostream& err) : err_(err) {}
  void FolderVisited(const ScanTotals& totals, const std::string& folder) override;
  // Clears the line before other output follows.
  void Finish();

 private:
  std::ostream& err_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

}  // namespace shelvix::cli
