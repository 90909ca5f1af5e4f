// The shared threads of the status calls: Linux threads and fstatat(2).

#include "platform/status_pool_linux.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace shelvix::platform {
namespace {

// Helper threads at most, over the whole process, each with one call in
// flight, on top of the threads listing folders, which make calls of their
// own folders too. A daemon or a server answers only so many requests at
// once (libfuse's threaded loop 10 unless told more), the rest waiting in
// the kernel's queue for it, so more threads would only wait there, each
// holding a stack. 128 keeps a daemon of 128 threads busy: through such a
// FUSE layer of 1 ms a check of 108,000 pages took 1.2 s with 64 helpers,
// 1.0 s with 128, and no less with 256.
constexpr unsigned kMaxHelpers = 128;
// A helper left without calls this long ends: a window that checked a share
// once should not keep a hundred threads for the rest of the session.
constexpr std::chrono::seconds kIdleLife(10);

std::atomic<bool> sideBySideEverywhere{false};

// The calls of one folder, on the stack of the thread listing it.
struct Batch {
  int folder = -1;
  std::span<StatusCall> calls;
  std::size_t claimed = 0;     // calls taken by a thread; guarded by the pool's lock
  std::size_t unfinished = 0;  // calls not yet made; guarded by the pool's lock
  std::condition_variable finished;
};

class StatusPool {
 public:
  // Never destroyed: helpers may be waiting for calls when the process
  // ends.
  static StatusPool& Shared() {
    static StatusPool* const pool = new StatusPool;
    return *pool;
  }

  void Run(int folder, std::span<StatusCall> calls) {
    Batch batch;
    batch.folder = folder;
    batch.calls = calls;
    batch.unfinished = calls.size();
    std::unique_lock<std::mutex> lock(lock_);
    queue_.push_back(&batch);
    unclaimed_ += calls.size();
    // The calling thread makes calls too, so the helpers needed are those
    // for the calls no thread waits to make.
    const std::size_t wanting = unclaimed_ > idle_ + 1 ? unclaimed_ - idle_ - 1 : 0;
    const unsigned starting =
        static_cast<unsigned>(std::min<std::size_t>(wanting, kMaxHelpers - helpers_));
    helpers_ += starting;
    lock.unlock();
    work_.notify_all();
    Start(starting);
    lock.lock();
    while (batch.claimed < batch.calls.size()) {
      StatusCall& call = Claim(batch);
      lock.unlock();
      MakeStatusCall(folder, call);
      lock.lock();
      --batch.unfinished;
    }
    batch.finished.wait(lock, [&] { return batch.unfinished == 0; });
  }

 private:
  void Start(unsigned count) {
    for (unsigned started = 0; started < count; ++started) {
      try {
        std::thread([this] { Help(); }).detach();
      } catch (const std::system_error&) {
        // Out of threads: those running, and the callers, make the calls.
        std::lock_guard<std::mutex> guard(lock_);
        helpers_ -= count - started;
        return;
      }
    }
  }

  // The next call of `batch`, which has calls unclaimed; under the lock.
  StatusCall& Claim(Batch& batch) {
    StatusCall& call = batch.calls[batch.claimed++];
    --unclaimed_;
    if (batch.claimed == batch.calls.size()) {
      queue_.erase(std::find(queue_.begin(), queue_.end(), &batch));
    }
    return call;
  }

  void Help() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
      ++idle_;
      const bool called = work_.wait_for(lock, kIdleLife, [this] { return !queue_.empty(); });
      --idle_;
      if (!called) {
        --helpers_;
        return;
      }
      // The oldest folder first: the walk waits for folders in order.
      Batch& batch = *queue_.front();
      StatusCall& call = Claim(batch);
      lock.unlock();
      MakeStatusCall(batch.folder, call);
      lock.lock();
      // Told under the lock: the batch lives on the stack of its caller,
      // which leaves once it sees no call unfinished.
      if (--batch.unfinished == 0) batch.finished.notify_one();
    }
  }

  std::mutex lock_;
  // Folders with calls no thread has taken, oldest first.
  std::vector<Batch*> queue_;
  std::size_t unclaimed_ = 0;
  std::condition_variable work_;  // wakes idle helpers when a folder is queued
  unsigned helpers_ = 0;
  unsigned idle_ = 0;
};

}  // namespace

void MakeStatusCall(int folder, StatusCall& call) {
  call.error = ::fstatat(folder, call.name, &call.status, 0) == 0 ? 0 : errno;
}

void MakeStatusCalls(int folder, std::span<StatusCall> calls) {
  if (calls.size() < 2) {
    for (StatusCall& call : calls) MakeStatusCall(folder, call);
    return;
  }
  StatusPool::Shared().Run(folder, calls);
}

void MakeStatusCallsSideBySideEverywhere(bool on) { sideBySideEverywhere = on; }

bool StatusCallsSideBySideEverywhere() { return sideBySideEverywhere; }

}  // namespace shelvix::platform
