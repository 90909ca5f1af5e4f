#include "catalog/scan.h"

#include <vector>

#include "catalog/book_info.h"
#include "library/paths.h"
#include "library/reader_files.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

class Walk {
 public:
  Walk(const ScanOptions& options, StringList& records) : options_(options), records_(records) {}

  void Folder(const std::string& directory, const platform::DirListing& listing) {
    onPath_.push_back(listing.identity);
    for (const platform::DirEntry& entry : listing.entries) {
      if (!entry.isDirectory) continue;
      const std::string folder = JoinPath(directory, entry.name);
      std::optional<platform::DirListing> inner = platform::ReadDirectory(folder);
      if (!inner || OnPath(inner->identity)) continue;
      Visited(folder);
      long long pages = 0;
      for (const platform::DirEntry& page : inner->entries) pages += IsPageFileName(page.name);
      if (pages == 0) {
        Folder(folder, *inner);
        continue;
      }
      records_.push_back(CatalogRecord(entry.name, options_.urlOf(folder), pages));
      ++totals_.books;
      totals_.pages += pages;
      if (options_.updateBookInfo) UpdateBookInfo(directory, entry.name, pages);
    }
    onPath_.pop_back();
  }

  const ScanTotals& totals() const { return totals_; }

 private:
  bool OnPath(const platform::DirIdentity& identity) const {
    for (const platform::DirIdentity& seen : onPath_) {
      if (seen == identity) return true;
    }
    return false;
  }

  void Visited(const std::string& folder) {
    ++totals_.folders;
    if (!options_.observer) return;
    options_.observer->FolderVisited(totals_, folder);
    if (options_.observer->CancelRequested()) throw ScanCancelled{};
  }

  const ScanOptions& options_;
  StringList& records_;
  ScanTotals totals_;
  std::vector<platform::DirIdentity> onPath_;
};

}  // namespace

bool IsPageFileName(std::string_view name) {
  if (name.size() < 5 || name.front() != '0') return false;
  const std::string_view tail = name.substr(name.size() - 4);
  return tail[0] == '.' && AsciiUpper(tail[1]) == 'P' && AsciiUpper(tail[2]) == 'D' &&
         AsciiUpper(tail[3]) == 'G';
}

ScanTotals ScanBookFolders(const std::string& directory, const ScanOptions& options,
                           StringList& records) {
  Walk walk(options, records);
  if (std::optional<platform::DirListing> listing = platform::ReadDirectory(directory)) {
    walk.Folder(directory, *listing);
  }
  return walk.totals();
}

}  // namespace shelvix
