#include "catalog/scan.h"

#include <memory>
#include <optional>
#include <vector>

#include "catalog/book_info.h"
#include "catalog/folder_read.h"
#include "catalog/read_ahead.h"
#include "library/paths.h"
#include "library/reader_files.h"
#include "library/ascii_case.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// The depth-first walk, kept on a stack of its own rather than the thread's:
// a tree may be thousands of levels deep. Folders are read either here, one
// by one, or ahead of the walk by a pool; the walk itself, which writes the
// records, updates book information and tells the observer, always runs on
// the calling thread in the same order.
class Walk {
 public:
  Walk(const ScanOptions& options, StringList& records) : options_(options), records_(records) {
    if (options.jobs > 1) pool_.emplace(options.jobs);
  }

  void Run(const std::string& directory, FolderRead& root) {
    Enter(directory, root.identity, std::move(root.subfolders), {});
    if (pool_) {
      Frame& frame = stack_.back();
      frame.pending = pool_->QueueSubfolders(directory, root.identity, frame.subfolders);
    }
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.next == frame.subfolders.size()) {
        Leave();
        continue;
      }
      const std::size_t index = frame.next++;
      const std::string& name = frame.subfolders[index];
      std::string folder = JoinPath(frame.path, name);
      // A pending folder stays with its frame until the walk is done with
      // it: workers may still be reading below it, and on the way out by an
      // error or a cancel only the frames outlive them.
      PendingFolder* pending = pool_ ? frame.pending[index].get() : nullptr;
      FolderRead read;
      if (pending) {
        pool_->Wait(*pending, [this] { CheckCancel(); });
        read = std::move(pending->read);
      } else {
        read = ReadFolder(folder, onPath_);
      }
      if (read.kind == FolderRead::Kind::kSkipped) continue;
      Visited(folder);
      if (read.kind == FolderRead::Kind::kBook) {
        records_.push_back(CatalogRecord(name, options_.urlOf(folder), read.pages));
        ++totals_.books;
        totals_.pages += read.pages;
        if (options_.updateBookInfo) UpdateBookInfo(frame.path, name, read.pages);
        if (pending) frame.pending[index].reset();
        continue;
      }
      Enter(std::move(folder), read.identity, std::move(read.subfolders),
            pending ? std::move(pending->subfolders) : decltype(pending->subfolders){});
      if (pending) stack_[stack_.size() - 2].pending[index].reset();
    }
  }

  const ScanTotals& totals() const { return totals_; }

 private:
  struct Frame {
    std::string path;
    StringList subfolders;
    // With a pool: the subfolders, one each, already queued for reading.
    std::vector<std::unique_ptr<PendingFolder>> pending;
    std::size_t next = 0;
  };

  // Moves `pending` into the new frame only once nothing can throw.
  void Enter(std::string path, platform::DirIdentity identity, StringList subfolders,
             std::vector<std::unique_ptr<PendingFolder>> pending) {
    GrowIfFull(stack_);
    GrowIfFull(onPath_);
    stack_.push_back({std::move(path), std::move(subfolders), std::move(pending)});
    onPath_.push_back(identity);
  }

  template <typename T>
  static void GrowIfFull(std::vector<T>& v) {
    if (v.size() == v.capacity()) v.reserve(2 * v.capacity() + 16);
  }

  void Leave() {
    stack_.pop_back();
    onPath_.pop_back();
  }

  void Visited(const std::string& folder) {
    ++totals_.folders;
    if (!options_.observer) return;
    options_.observer->FolderVisited(totals_, folder);
    CheckCancel();
  }

  void CheckCancel() const {
    if (options_.observer && options_.observer->CancelRequested()) throw ScanCancelled{};
  }

  const ScanOptions& options_;
  StringList& records_;
  ScanTotals totals_;
  // Declared before the pool, so that on the way out by an error the
  // workers are joined before the folders they write into are freed.
  std::vector<Frame> stack_;
  std::vector<platform::DirIdentity> onPath_;
  std::optional<ReadAheadPool> pool_;
};

}  // namespace

bool IsPageFileName(std::string_view name) {
  if (name.size() < 5 || name.front() != '0') return false;
  return EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".PDG");
}

ScanTotals ScanBookFolders(const std::string& directory, const ScanOptions& options,
                           StringList& records) {
  std::optional<FolderRead> root = ReadBookDirectory(directory);
  if (!root) return {};
  Walk walk(options, records);
  walk.Run(directory, *root);
  return walk.totals();
}

}  // namespace shelvix
