#include "catalog/scan.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/book_info_writer.h"
#include "catalog/folder_read.h"
#include "catalog/read_ahead.h"
#include "formats/ascii_case.h"
#include "formats/catalog_record.h"
#include "formats/paths.h"
#include "formats/record.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// The depth-first walk, kept on a stack of its own rather than the thread's:
// a tree may be thousands of levels deep. Folders are read either here, one
// by one, or ahead of the walk by a pool; the walk itself, which writes the
// records, hands each book to the book information writer and tells the
// observer, always runs on the calling thread in the same order.
class Walk {
 public:
  Walk(const std::string& directory, const ScanOptions& options, StringList& records)
      : options_(options), records_(records) {
    if (options.jobs > 1) {
      pool_.emplace(ThreadsFor(directory, options.jobs), ReadsBookInfo(), options.pageSurvey);
    }
    if (options.updateBookInfo) {
      // Where the batch flushes the file system whole, the writer's threads
      // wait for no flush, only for the processors.
      const unsigned writers = std::min(options.jobs, kBookInfoThreads);
      bookInfo_.emplace(platform::FileSystemFlushedWhole(directory) ? ThreadsFor(directory, writers)
                                                                    : writers);
    }
  }

  void Run(const std::string& directory, FolderRead& root) {
    try {
      Descend(directory, root);
    } catch (ScanCancelled& cancelled) {
      // The books visited before the cancel are updated, as they would be
      // one at a time; an error among them ends the walk instead.
      if (bookInfo_) {
        bookInfo_->Finish();
        cancelled.bookInfoWritten = bookInfo_->Written();
      }
      throw;
    } catch (...) {
      // A folder that cannot be read ends the walk where one book at a time
      // would end it too: with the books before it updated.
      if (bookInfo_) bookInfo_->Finish();
      throw;
    }
    if (bookInfo_) {
      bookInfo_->Finish();
      totals_.bookInfoWritten = bookInfo_->Written();
    }
  }

  const ScanTotals& totals() const { return totals_; }

 private:
  void Descend(const std::string& directory, FolderRead& root) {
    std::vector<std::unique_ptr<PendingFolder>> nothingPending;
    Enter(directory, root.identity, std::move(root.subfolders), nothingPending);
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
        read = ReadFolder(folder, onPath_, ReadsBookInfo(), options_.pageSurvey);
      }
      if (read.kind == FolderRead::Kind::kSkipped) continue;
      if (read.kind == FolderRead::Kind::kRefused) {
        Refused(name, std::move(folder));
        if (pending) frame.pending[index].reset();
        continue;
      }
      Visited(folder);
      if (read.kind == FolderRead::Kind::kBook) {
        totals_.temporaryFilesLeft += read.temporariesLeft;
        AddBook(frame.path, name, std::move(folder), read);
        if (pending) frame.pending[index].reset();
        continue;
      }
      std::vector<std::unique_ptr<PendingFolder>> notReadAhead;
      Enter(std::move(folder), read.identity, std::move(read.subfolders),
            pending ? pending->subfolders : notReadAhead);
      if (pending) stack_[stack_.size() - 2].pending[index].reset();
    }
  }

  struct Frame {
    std::string path;
    StringList subfolders;
    // With a pool: the subfolders, one each, already queued for reading.
    std::vector<std::unique_ptr<PendingFolder>> pending;
    std::size_t next = 0;
  };

  bool ReadsBookInfo() const {
    return options_.lookIntoBookInfo ||
           (options_.carryOver && options_.carryOver->FillsFromBookInfo());
  }

  std::string RecordOf(const std::string& name, const std::string& url, long long pages,
                       const StringList* bookInfo) const {
    return options_.carryOver ? options_.carryOver->Record(name, url, pages, bookInfo)
                              : CatalogRecord::OfBook(name, url, pages).Line();
  }

  void Found(const std::string& folder, const std::string& name, const FolderRead& read,
             const StringList* bookInfo) const {
    if (options_.observer) {
      options_.observer->BookFound({folder, name, read.pages, read.pageSurvey, bookInfo});
    }
  }

  // Appends the book's record and updates its bookinfo.dat when asked; a
  // book whose name or url a record cannot hold is only listed as left out.
  void AddBook(const std::string& directory, const std::string& name, std::string folder,
               FolderRead& read) {
    const std::string url = options_.urlOf(folder);
    // Written as they stand, such names would split or shift the record's
    // fields and the reader would misread it and the records after it.
    if (!FieldCanHold(name) || !FieldCanHold(url)) {
      totals_.leftOut.push_back(std::move(folder));
      return;
    }
    ++totals_.books;
    totals_.pages += read.pages;
    if (!ReadsBookInfo()) {
      records_.push_back(RecordOf(name, url, read.pages, nullptr));
      if (bookInfo_) bookInfo_->Update(directory, name, read.pages, std::move(read.bookInfoNames));
      Found(folder, name, read, nullptr);
      return;
    }
    // The record shows the file as it stands after the update. A file that
    // cannot be read fails the update, but when it is only looked into it
    // counts as missing, as an unreadable folder counts as empty.
    std::optional<StringList> lines;
    if (bookInfo_) {
      if (read.bookInfo.failure) {
        // The books before this one fail first, as they would one at a time.
        bookInfo_->Finish();
        std::rethrow_exception(read.bookInfo.failure);
      }
      BookInfoUpdate update = PlanBookInfoUpdate(std::move(read.bookInfo), name, read.pages);
      lines = update.lines;
      bookInfo_->Write(std::move(update));
    } else if (read.bookInfo.exists && !read.bookInfo.failure) {
      lines = std::move(read.bookInfo.lines);
    }
    records_.push_back(RecordOf(name, url, read.pages, lines ? &*lines : nullptr));
    Found(folder, name, read, lines ? &*lines : nullptr);
  }

  // A folder the system would not list is told of, as a book is that the
  // catalog cannot hold; under Wine, which lists names with "|" but refuses
  // to open them, it is such a book.
  void Refused(const std::string& name, std::string folder) {
    if (!FieldCanHold(name) || !FieldCanHold(options_.urlOf(folder))) {
      totals_.leftOut.push_back(std::move(folder));
    } else {
      totals_.unreadable.push_back(std::move(folder));
    }
  }

  // Moves `pending` into the new frame only once nothing can throw.
  void Enter(std::string path, platform::DirIdentity identity, StringList subfolders,
             std::vector<std::unique_ptr<PendingFolder>>& pending) {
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
  std::optional<BookInfoWriter> bookInfo_;
};

}  // namespace

bool IsPageFileName(std::string_view name) {
  if (name.size() < 5 || name.front() != '0') return false;
  return EqualsIgnoringAsciiCase(name.substr(name.size() - 4), ".PDG");
}

ScanTotals ScanBookFolders(const std::string& directory, const ScanOptions& options,
                           StringList& records) {
  FolderRead root = ReadBookDirectory(directory);
  Walk walk(directory, options, records);
  walk.Run(directory, root);
  return walk.totals();
}

}  // namespace shelvix
