// How a save is put together from the platform's steps, and what each
// failure means: the same on every platform.

#include "platform/atomic_save.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <map>
#include <mutex>

#include "platform/atomic_save_steps.h"
#include "platform/error.h"
#include "platform/memory.h"

namespace shelvix::platform {
namespace {

// The folder refuses a new entry, but the file itself may still take the
// new bytes; a failing device or a read-only medium would fail in place too,
// or worse, half way.
bool WriteInPlaceInstead(SaveFailure failure) {
  return failure == SaveFailure::kNoRoom || failure == SaveFailure::kAccessDenied;
}

// The room for the new bytes is taken first, so that a full disk fails
// before the old bytes are touched; only an error of the device itself can
// then leave the file half written. The folder does not change, so the
// file's own flush is all the durability there is to have.
void WriteInPlace(SaveSteps& steps, const std::string& requestedPath, std::string_view bytes) {
  if (const int code = steps.OpenInPlace()) throw CannotCreateFileError(requestedPath, code);
  const auto size = static_cast<long long>(bytes.size());
  int code = steps.Reserve(size);
  if (code == 0) code = steps.Write(bytes);
  if (code == 0) code = steps.Truncate(size);
  if (code == 0) code = steps.Flush();
  const int closed = steps.Close();
  if (code == 0) code = closed;
  if (code != 0) throw CannotWriteFileError(requestedPath, code);
}

// A batch keeps its saves waiting until its end where memory allows, so
// that its file systems are flushed twice however many books there are
// (each flush waits for the disk's journal, and six of them took most of a
// first run over 100,000 books): the waiting saves may take an eighth of the
// memory available when the batch starts, at about this much each (560
// bytes measured), and always as many as kFewestWaiting. They wait this long
// at most, so that no temporary file of a live run grows as old as a stale
// one.
constexpr std::size_t kBytesPerWaitingSave = 1024;
constexpr std::size_t kFewestWaiting = 20000;
constexpr std::chrono::minutes kLongestWait{1};

std::size_t MostWaiting() {
  return std::max<std::size_t>(kFewestWaiting, AvailableMemory() / 8 / kBytesPerWaitingSave);
}

}  // namespace

PreparedSave::PreparedSave(const std::string& path, std::string_view bytes, SaveBatch* batch,
                           bool folderListed)
    : steps_(std::make_unique<SaveSteps>(path)),
      requestedPath_(path),
      bytes_(bytes),
      batch_(batch) {
  if (batch_) fileSystem_ = steps_->FileSystemKey();
  Prepare(!batch_ || !batch_->FlushesFileSystem(fileSystem_, *steps_), folderListed);
}

void PreparedSave::Prepare(bool flush, bool folderListed) {
  if (const int code = steps_->Refusal()) throw CannotCreateFileError(requestedPath_, code);
  // A link's target lies in a folder the caller did not list.
  if (!folderListed || steps_->FollowsLink()) steps_->ExamineFolder();
  if (const int code = steps_->CreateTemporary()) {
    if (steps_->exists() && WriteInPlaceInstead(ClassifySaveError(code))) {
      inPlace_ = true;
      return;
    }
    throw CannotCreateFileError(requestedPath_, code);
  }
  // A file system that cannot take the room ahead (exFAT through FUSE) only
  // tells at the write that the disk is full: that is no room too.
  auto failed = [&](int code) {
    if (!steps_->exists() || ClassifySaveError(code) != SaveFailure::kNoRoom) {
      throw CannotWriteFileError(requestedPath_, code);
    }
    steps_->RemoveTemporary();
    inPlace_ = true;
  };
  // On the way out by an error the steps close and remove the temporary file.
  if (const int code = steps_->Write(bytes_)) return failed(code);
  if (const int code = steps_->KeepAttributes()) {
    throw CannotCreateFileError(requestedPath_, code);
  }
  // Flushed before the rename, which a file system may carry out first.
  if (flush) {
    if (const int code = steps_->Flush()) return failed(code);
  }
  if (const int code = steps_->Close()) return failed(code);
  flushed_ = flush;
}

PreparedSave::~PreparedSave() = default;

void PreparedSave::Commit() {
  if (inPlace_) {
    // The saves before it take their places first, as one by one they would.
    if (batch_) batch_->PutWaitingInPlace();
    WriteInPlace(*steps_, requestedPath_, bytes_);
    return;
  }
  if (!flushed_) {
    batch_->Wait(std::move(steps_), requestedPath_, fileSystem_);
    return;
  }
  // Saves of the batch waiting on another file system go first.
  if (batch_) batch_->PutWaitingInPlace();
  const bool flushNow = !batch_;
  if (const int code = steps_->ReplaceTargetWithTemporary(flushNow)) {
    steps_->RemoveTemporary();
    if (steps_->exists() && ClassifySaveError(code) == SaveFailure::kMountedOver) {
      WriteInPlace(*steps_, requestedPath_, bytes_);
      return;
    }
    throw CannotCreateFileError(requestedPath_, code);
  }
  if (flushNow) steps_->FlushFolder();
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  PreparedSave save(path, bytes);
  save.Commit();
}

struct SaveBatch::State {
  struct FileSystem {
    std::string folder;  // one folder on it, to flush it by
    bool flushedWhole = false;
    bool touched = false;  // written to since it was last flushed
  };
  struct Waiting {
    std::unique_ptr<SaveSteps> steps;
    std::string requestedPath;
    std::string fileSystem;
  };

  std::mutex mutex;  // the file systems: saves are prepared on several threads
  std::map<std::string, FileSystem> fileSystems;
  // Saves written but not flushed, in the order they were committed.
  std::deque<Waiting> waiting;
  std::chrono::steady_clock::time_point waitingSince;
  const std::size_t mostWaiting = MostWaiting();
};

SaveBatch::SaveBatch() : state_(std::make_unique<State>()) {}

SaveBatch::~SaveBatch() = default;

bool SaveBatch::FlushesFileSystem(const std::string& key, const SaveSteps& steps) {
  std::lock_guard lock(state_->mutex);
  auto [found, added] = state_->fileSystems.try_emplace(key);
  State::FileSystem& fileSystem = found->second;
  if (added) {
    fileSystem.folder = steps.Folder();
    fileSystem.flushedWhole = !key.empty() && steps.FileSystemFlushedWhole();
  }
  fileSystem.touched = true;
  return fileSystem.flushedWhole;
}

void SaveBatch::Wait(std::unique_ptr<SaveSteps> steps, const std::string& requestedPath,
                     const std::string& fileSystem) {
  if (state_->waiting.empty()) state_->waitingSince = std::chrono::steady_clock::now();
  state_->waiting.push_back({std::move(steps), requestedPath, fileSystem});
  if (state_->waiting.size() >= state_->mostWaiting ||
      std::chrono::steady_clock::now() - state_->waitingSince >= kLongestWait) {
    PutWaitingInPlace();
  }
}

// The flush before the renames makes the waiting files' bytes durable, so
// that no rename, which a journal may commit at any time, can install a file
// whose bytes are not on the disk. Where it fails each file is flushed on
// its own, and a file that cannot be is where the batch stops.
void SaveBatch::PutWaitingInPlace() {
  std::deque<State::Waiting> waiting;
  waiting.swap(state_->waiting);
  if (waiting.empty()) return;
  std::map<std::string, bool> flushedWhole;
  {
    std::lock_guard lock(state_->mutex);
    for (const State::Waiting& save : waiting) {
      if (flushedWhole.count(save.fileSystem)) continue;
      flushedWhole[save.fileSystem] =
          FlushFileSystemOf(state_->fileSystems.at(save.fileSystem).folder) == 0;
    }
  }
  try {
    for (State::Waiting& save : waiting) {
      SaveSteps& steps = *save.steps;
      if (!flushedWhole[save.fileSystem]) {
        if (const int code = steps.FlushClosedTemporary()) {
          throw CannotWriteFileError(save.requestedPath, code);
        }
      }
      if (const int code = steps.ReplaceTargetWithTemporary(false)) {
        throw CannotCreateFileError(save.requestedPath, code);
      }
      save.steps.reset();
    }
  } catch (...) {
    // The saves before the failed one stay in place, and are made durable.
    FlushFileSystems();
    throw;
  }
}

void SaveBatch::FlushFileSystems() {
  std::lock_guard lock(state_->mutex);
  for (auto& [key, fileSystem] : state_->fileSystems) {
    if (!fileSystem.touched) continue;
    // Its failure has no file to name: every file's bytes were flushed
    // before its rename, so at worst a rename is lost and the old file stays.
    FlushFileSystemOf(fileSystem.folder);
    fileSystem.touched = false;
  }
}

void SaveBatch::Finish() {
  PutWaitingInPlace();
  FlushFileSystems();
}

}  // namespace shelvix::platform
