#include "cli/progress.h"

#include <ostream>

namespace shelvix::cli {

void TerminalProgress::FolderVisited(const ScanTotals& totals, const std::string& folder) {
  const auto now = std::chrono::steady_clock::now();
  // A terminal redrawn for each of 100,000 folders would slow the walk.
  if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  std::string_view shownFolder = folder;
  if (shownFolder.size() > 60) {
    std::size_t start = shownFolder.size() - 57;
    // Cut between characters, not inside one.
    while (start < shownFolder.size() && (static_cast<unsigned char>(shownFolder[start]) & 0xC0) == 0x80) ++start;
    shownFolder.remove_prefix(start);
  }
  err_ << "\r\033[K" << totals.books << " books, " << totals.folders << " folders: " << shownFolder
       << std::flush;
}

void TerminalProgress::Finish() {
  if (shown_) err_ << "\r\033[K" << std::flush;
  shown_ = false;
}

}  // namespace shelvix::cli
