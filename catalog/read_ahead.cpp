#include "catalog/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "formats/paths.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// How often a waiting walk lets its observer look at the user: a folder on a
// slow share may take seconds.
constexpr std::chrono::milliseconds kPollInterval(100);

// On a FUSE mount or a share a folder that takes this long was waited for,
// on the daemon or the server's round trips, and then more workers wait side
// by side. The first workers are not bound to the processors, so that few
// cores still read a share in parallel. (A local file system's pool has no
// more workers than processors: see ThreadsFor.)
constexpr std::chrono::milliseconds kSlowRead(1);
const unsigned kBusyWorkers = std::max(16u, std::thread::hardware_concurrency());

// A folder of a warm local disk is read in a few microseconds, as long as a
// thread takes to fall asleep and be woken: a worker out of work and a walk
// waiting for a folder first look again for this long, giving up the
// processor between looks, before they sleep.
constexpr std::chrono::microseconds kSpin(50);

// Whether `done` comes true within kSpin.
template <typename Done>
bool SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  do {
    if (done()) return true;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < until);
  return done();
}

constexpr std::size_t kHeadLevels = 8;
constexpr std::uint64_t kHeadIndexEnd = 0xFFFF;

}  // namespace

// The heap's order: the earliest place in depth-first order on top.
bool ReadAheadPool::Later::operator()(const Queued& a, const Queued& b) const {
  if (!a.head.exact || !b.head.exact) return a.task->position > b.task->position;
  if (a.head.levels[0] != b.head.levels[0]) return a.head.levels[0] > b.head.levels[0];
  return a.head.levels[1] > b.head.levels[1];
}

namespace {

std::atomic<std::size_t> livePendingFolders{0};

}  // namespace

PendingFolder::PendingFolder() { ++livePendingFolders; }

std::size_t PendingFolder::Live() { return livePendingFolders; }

PendingFolder::~PendingFolder() {
  std::vector<std::unique_ptr<PendingFolder>> doomed = std::move(subfolders);
  while (!doomed.empty()) {
    std::unique_ptr<PendingFolder> last = std::move(doomed.back());
    doomed.pop_back();
    for (std::unique_ptr<PendingFolder>& inner : last->subfolders)
      doomed.push_back(std::move(inner));
    last->subfolders.clear();
  }
  --livePendingFolders;
}

unsigned ThreadsFor(const std::string& directory, unsigned wanted) {
  if (!platform::OnLocalFileSystem(directory)) return wanted;
  return std::min(wanted, std::max(2u, std::thread::hardware_concurrency()));
}

ReadAheadPool::ReadAheadPool(unsigned maxWorkers, bool readBookInfo, PageSurveyRequest survey)
    : maxWorkers_(maxWorkers), readBookInfo_(readBookInfo), survey_(survey) {
  workers_.reserve(maxWorkers);
}

ReadAheadPool::~ReadAheadPool() {
  {
    std::lock_guard<std::mutex> guard(workersLock_);
    stopping_ = true;
  }
  {
    // A worker between its look at stopping_ and its wait holds this lock,
    // so once it is taken every worker either sees stopping_ or is waiting.
    std::lock_guard<std::mutex> guard(queueLock_);
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

std::vector<std::unique_ptr<PendingFolder>> ReadAheadPool::QueueSubfolders(
    const std::string& directory, platform::DirIdentity identity, const StringList& names) {
  Task root;
  root.path = directory;
  Tasks tasks;
  std::vector<std::unique_ptr<PendingFolder>> folders = MakeTasks(root, identity, names, tasks);
  Push(std::move(tasks));
  return folders;
}

std::vector<std::unique_ptr<PendingFolder>> ReadAheadPool::MakeTasks(const Task& parent,
                                                                     platform::DirIdentity identity,
                                                                     const StringList& names,
                                                                     Tasks& tasks) const {
  std::vector<std::unique_ptr<PendingFolder>> folders;
  folders.reserve(names.size());
  tasks.reserve(names.size());
  auto lineage = parent.ancestors
                     ? std::make_shared<std::vector<platform::DirIdentity>>(*parent.ancestors)
                     : std::make_shared<std::vector<platform::DirIdentity>>();
  lineage->push_back(identity);
  const std::shared_ptr<const std::vector<platform::DirIdentity>> ancestors = std::move(lineage);
  for (std::size_t i = 0; i < names.size(); ++i) {
    folders.push_back(std::make_unique<PendingFolder>());
    Task& task = *tasks.emplace_back(std::make_unique<Task>());
    task.position = parent.position;
    task.position.push_back(static_cast<std::uint32_t>(i));
    task.head = parent.head;
    const std::size_t level = parent.position.size();
    if (level >= kHeadLevels || i + 1 >= kHeadIndexEnd) {
      task.head.exact = false;
    } else {
      task.head.levels[level / 4] |= (i + 1) << (48 - 16 * (level % 4));
    }
    task.path = JoinPath(parent.path, names[i]);
    task.ancestors = ancestors;
    task.folder = folders.back().get();
  }
  return folders;
}

void ReadAheadPool::Push(Tasks tasks) {
  if (tasks.empty()) return;
  {
    // Taken as the idle workers take it, who try it while they spin: held
    // for a moment each, it is seldom worth a sleep.
    std::unique_lock<std::mutex> lock(queueLock_, std::defer_lock);
    if (!SpinUntil([&lock] { return lock.try_lock(); })) lock.lock();
    for (std::unique_ptr<Task>& task : tasks) {
      const Head head = task->head;
      queue_.push_back({head, std::move(task)});
      std::push_heap(queue_.begin(), queue_.end(), Later{});
    }
    queued_ = queue_.size();
  }
  if (tasks.size() == 1) {
    work_.notify_one();
  } else {
    work_.notify_all();
  }
  GrowIfShort();
}

void ReadAheadPool::GrowIfShort() {
  // Looked at without the queue's lock: a worker too few now is started by
  // the next folder queued.
  if (queued_ <= idle_) return;
  std::lock_guard<std::mutex> guard(workersLock_);
  if (stopping_ || workers_.size() == maxWorkers_) return;
  if (workers_.size() >= kBusyWorkers && !waitsOnDevice_) return;
  try {
    workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Out of threads: the workers there are read on; without any, the
    // walk, which starts the first, fails.
    if (workers_.empty()) throw;
  }
}

void ReadAheadPool::Work() {
  // Each new worker may start the next, so that a pool grows to its size
  // while the first folders are read rather than before.
  GrowIfShort();
  for (;;) {
    std::unique_ptr<Task> task;
    ++idle_;
    // Workers that see a folder queued at once do not queue up for the
    // lock: those that do not get it look again, and only sleep on it when
    // the spin is over.
    if (!SpinUntil([&] { return stopping_ || (queued_ > 0 && TryTake(task)); })) {
      std::unique_lock<std::mutex> lock(queueLock_);
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (!stopping_) task = Take();
    }
    --idle_;
    if (stopping_) return;
    Read(*task);
  }
}

bool ReadAheadPool::TryTake(std::unique_ptr<Task>& task) {
  const std::unique_lock<std::mutex> lock(queueLock_, std::try_to_lock);
  if (!lock.owns_lock() || queue_.empty()) return false;
  task = Take();
  return true;
}

std::unique_ptr<ReadAheadPool::Task> ReadAheadPool::Take() {
  std::pop_heap(queue_.begin(), queue_.end(), Later{});
  std::unique_ptr<Task> task = std::move(queue_.back().task);
  queue_.pop_back();
  queued_ = queue_.size();
  return task;
}

void ReadAheadPool::Read(Task& task) {
  PendingFolder& folder = *task.folder;
  Tasks tasks;
  try {
    const auto start = std::chrono::steady_clock::now();
    folder.read = ReadFolder(task.path, *task.ancestors, readBookInfo_, survey_);
    if (std::chrono::steady_clock::now() - start >= kSlowRead) waitsOnDevice_ = true;
    if (folder.read.kind == FolderRead::Kind::kFolder) {
      folder.subfolders = MakeTasks(task, folder.read.identity, folder.read.subfolders, tasks);
    }
  } catch (...) {
    folder.failure = std::current_exception();
  }
  // Queued before the folder is handed over: its subfolders are the walk's
  // next wants.
  Push(std::move(tasks));
  folder.ready = true;
  // The walk either sees the folder ready before it sleeps or is seen
  // asleep here; the lock, taken once it sleeps, keeps the wake-up from
  // coming between its last look and its sleep.
  if (walkSleeps_) {
    { const std::lock_guard<std::mutex> guard(resultLock_); }
    finished_.notify_one();
  }
}

void ReadAheadPool::Wait(PendingFolder& folder, const std::function<void()>& poll) {
  if (!SpinUntil([&folder] { return folder.ready.load(); })) {
    std::unique_lock<std::mutex> lock(resultLock_);
    walkSleeps_ = true;
    while (!finished_.wait_for(lock, kPollInterval, [&] { return folder.ready.load(); })) {
      lock.unlock();
      poll();
      lock.lock();
    }
    walkSleeps_ = false;
  }
  if (folder.failure) std::rethrow_exception(folder.failure);
}

}  // namespace shelvix
