#include "cli/progress.h"

#include <ostream>

#include "cli/counted.h"

namespace shelvix::cli {
namespace {

// Columns a console takes for the text: two for a character of three or
// four bytes, as the Chinese ones are drawn, one for any other. An
// overcount only writes a few blanks more.
std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) columns += byte >= 0xE0 ? 2 : 1;
  }
  return columns;
}

}  // namespace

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
    while (start < shownFolder.size() &&
           (static_cast<unsigned char>(shownFolder[start]) & 0xC0) == 0x80)
      ++start;
    shownFolder.remove_prefix(start);
  }
  const std::string line = Counted(static_cast<long long>(totals.books), "book", "books") + ", " +
                           Counted(static_cast<long long>(totals.folders), "folder", "folders") +
                           ": " + std::string(shownFolder);
  ClearLine();
  err_ << line << std::flush;
  shownColumns_ = Columns(line);
}

void TerminalProgress::Finish() {
  if (shown_) {
    ClearLine();
    err_ << std::flush;
  }
  shown_ = false;
  shownColumns_ = 0;
}

void TerminalProgress::ClearLine() {
  if (clearsByEscape_) {
    err_ << "\r\033[K";
    return;
  }
  err_ << '\r';
  if (shownColumns_ > 0) err_ << std::string(shownColumns_, ' ') << '\r';
}

}  // namespace shelvix::cli
