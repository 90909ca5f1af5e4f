#include "catalog/book_info_writer.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "formats/ascii_case.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/atomic_save.h"
#include "platform/path_names.h"

namespace shelvix {
namespace {

// Books queued per thread before the walk waits for the oldest: enough to
// keep the threads busy while the walk reads ahead, few enough that memory
// stays small. No file stays open while a book waits.
constexpr std::size_t kQueuedPerThread = 32;

}  // namespace

struct BookInfoWriter::Job {
  // The book, when its file is still to be read.
  std::string folder;
  std::string name;
  long long pageCount = 0;
  std::optional<StringList> listed;
  std::optional<BookInfoUpdate> update;
  std::optional<platform::PreparedSave> save;
  std::exception_ptr failure;
  bool ready = false;  // guarded by lock_

  void Prepare(platform::SaveBatch& batch) {
    try {
      if (!update) update = PlanBookInfoUpdate(ReadBookInfo(folder, listed), name, pageCount);
      // The one raw writer above the backups writes a book's own file and
      // nothing else, whatever an update names.
      if (!EqualsIgnoringAsciiCase(platform::BaseName(update->path), kBookInfoFileName)) {
        throw std::invalid_argument("not a bookinfo.dat: " + update->path);
      }
      if (update->bytes) save.emplace(update->path, *update->bytes, &batch, update->folderListed);
    } catch (...) {
      failure = std::current_exception();
    }
  }

  // True when a file was written (or, in a batch that waits, will be by its
  // end).
  bool Commit(platform::SaveBatch& batch) {
    if (failure) {
      // The books before it are put in place first.
      batch.Finish();
      std::rethrow_exception(failure);
    }
    if (!save) return false;
    save->Commit();
    return true;
  }
};

BookInfoWriter::BookInfoWriter(unsigned threads)
    : batch_(std::make_unique<platform::SaveBatch>()), maxThreads_(threads > 1 ? threads : 0) {
  threads_.reserve(maxThreads_);
}

BookInfoWriter::~BookInfoWriter() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void BookInfoWriter::Update(const std::string& directory, const std::string& name,
                            long long pageCount, std::optional<StringList> listed) {
  auto job = std::make_unique<Job>();
  job->folder = JoinPath(directory, name);
  job->name = name;
  job->pageCount = pageCount;
  job->listed = std::move(listed);
  Queue(std::move(job));
}

void BookInfoWriter::Write(BookInfoUpdate update) {
  auto job = std::make_unique<Job>();
  job->update = std::move(update);
  Queue(std::move(job));
}

void BookInfoWriter::Queue(std::unique_ptr<Job> job) {
  if (maxThreads_ == 0) {
    job->Prepare(*batch_);
    Commit(*job);
    return;
  }
  {
    std::lock_guard guard(lock_);
    waiting_.push_back(job.get());
  }
  inOrder_.push_back(std::move(job));
  StartThreadIfShort();
  queued_.notify_one();
  CommitReady();
  while (inOrder_.size() > kQueuedPerThread * maxThreads_) CommitOldest();
}

void BookInfoWriter::Finish() {
  if (failed_) return;  // the books after the one that failed keep their old files
  while (!inOrder_.empty()) CommitOldest();
  batch_->Finish();
}

void BookInfoWriter::StartThreadIfShort() {
  if (threads_.size() == maxThreads_) return;
  try {
    threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Out of threads: those there write on; without any, the walk fails.
    if (threads_.empty()) throw;
  }
}

void BookInfoWriter::Work() {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock lock(lock_);
      queued_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      job = waiting_.front();
      waiting_.pop_front();
    }
    job->Prepare(*batch_);
    {
      std::lock_guard guard(lock_);
      job->ready = true;
    }
    ready_.notify_one();
  }
}

void BookInfoWriter::CommitOldest() {
  Job& oldest = *inOrder_.front();
  {
    std::unique_lock lock(lock_);
    ready_.wait(lock, [&] { return oldest.ready; });
  }
  const std::unique_ptr<Job> job = std::move(inOrder_.front());
  inOrder_.pop_front();
  Commit(*job);
}

void BookInfoWriter::Commit(Job& job) {
  try {
    written_ += job.Commit(*batch_);
  } catch (...) {
    failed_ = true;
    throw;
  }
}

void BookInfoWriter::CommitReady() {
  while (!inOrder_.empty()) {
    {
      std::lock_guard guard(lock_);
      if (!inOrder_.front()->ready) return;
    }
    CommitOldest();
  }
}

}  // namespace shelvix
