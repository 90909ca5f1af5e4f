#pragma once
// Brings the books' bookinfo.dat up to date while the walk goes on. A few
// threads read each file, compose its new bytes and write them to a
// temporary file side by side, where the flushes of a share overlap; the
// walk's thread then puts the files in place one by one in catalog order, so
// that an error ends the generation at the same book, with the same message,
// as updating one book at a time would, and the books after it keep their
// old files. The writer's save batch makes them durable: on a local disk
// with one flush before the renames and one after, whatever the number of
// books.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalog/book_info.h"

namespace shelvix::platform {
class SaveBatch;
}

namespace shelvix {

// Threads that write book information at most. Where each file is flushed
// on its own (FUSE mounts, shares, Windows) each waits mostly for its flush,
// and a disk's journal commits the flushes that arrive together in one go:
// 64 wrote 5,000 new files in about half the time 16 did
// (bench/durability_main.cpp). A batch on a local file system of the kernel
// flushes them together, and there its threads wait for the processors
// only (ThreadsFor).
inline constexpr unsigned kBookInfoThreads = 64;

class BookInfoWriter {
 public:
  // 0 or 1 thread: each book is updated at once on the calling thread.
  // Threads are started as books are queued, up to `threads`.
  explicit BookInfoWriter(unsigned threads);
  // Stops the threads; what was not put in place keeps its old file.
  ~BookInfoWriter();
  BookInfoWriter(const BookInfoWriter&) = delete;
  BookInfoWriter& operator=(const BookInfoWriter&) = delete;

  // Queues directory/name/bookinfo.dat, and puts in place the books before
  // it that are ready. Throws the error of the first book that failed.
  // `listed`: as ReadBookInfo's, from the walk's listing of the book.
  void Update(const std::string& directory, const std::string& name, long long pageCount,
              std::optional<StringList> listed = std::nullopt);
  // The same for an update planned from a file read before.
  void Write(BookInfoUpdate update);

  // Puts every queued book in place and makes them durable; throws the
  // error of the first that failed. After a book's error it puts nothing
  // more in place, so a walk that fails may call it on its way out.
  void Finish();

  // The files created or replaced so far, each whole; those that held their
  // new bytes already are not counted.
  std::size_t Written() const { return written_; }

 private:
  struct Job;

  void Queue(std::unique_ptr<Job> job);
  void StartThreadIfShort();
  void Work();
  // Waits until the oldest queued book is ready, then puts it in place.
  void CommitOldest();
  void CommitReady();
  // Puts `job` in place; once one has thrown, the writer has failed.
  void Commit(Job& job);

  // Before the threads, which prepare its saves.
  // The save engine's header is fenced: only this writer's source sees it.
  std::unique_ptr<platform::SaveBatch> batch_;
  std::mutex lock_;
  std::condition_variable queued_;            // a job for the threads, or stopping_
  std::condition_variable ready_;             // a job was prepared
  std::deque<std::unique_ptr<Job>> inOrder_;  // queued, not yet put in place
  std::deque<Job*> waiting_;                  // queued, not yet taken by a thread
  bool stopping_ = false;
  std::size_t written_ = 0;  // by the walk's thread only
  bool failed_ = false;      // by the walk's thread only
  const unsigned maxThreads_;
  std::vector<std::thread> threads_;
};

}  // namespace shelvix
