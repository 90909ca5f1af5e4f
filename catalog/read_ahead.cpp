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

// The heap's order: the earliest place in depth-first order on top.
template <typename T>
bool Later(const T& a, const T& b) {
  return a.position > b.position;
}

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
  std::vector<Task> tasks;
  std::vector<std::unique_ptr<PendingFolder>> folders = MakeTasks(root, identity, names, tasks);
  Push(std::move(tasks));
  return folders;
}

std::vector<std::unique_ptr<PendingFolder>> ReadAheadPool::MakeTasks(
    const Task& parent, platform::DirIdentity identity, const StringList& names,
    std::vector<Task>& tasks) const {
  std::vector<std::unique_ptr<PendingFolder>> folders;
  folders.reserve(names.size());
  tasks.reserve(names.size());
  std::vector<platform::DirIdentity> ancestors = parent.ancestors;
  ancestors.push_back(identity);
  for (std::size_t i = 0; i < names.size(); ++i) {
    folders.push_back(std::make_unique<PendingFolder>());
    Task& task = tasks.emplace_back();
    task.position = parent.position;
    task.position.push_back(static_cast<std::uint32_t>(i));
    task.path = JoinPath(parent.path, names[i]);
    task.ancestors = ancestors;
    task.folder = folders.back().get();
  }
  return folders;
}

void ReadAheadPool::Push(std::vector<Task> tasks) {
  if (tasks.empty()) return;
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    for (Task& task : tasks) {
      queue_.push_back(std::move(task));
      std::push_heap(queue_.begin(), queue_.end(), Later<Task>);
    }
  }
  if (tasks.size() == 1) {
    work_.notify_one();
  } else {
    work_.notify_all();
  }
  GrowIfShort();
}

void ReadAheadPool::GrowIfShort() {
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    if (queue_.size() <= idle_) return;
  }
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
    Task task;
    {
      std::unique_lock<std::mutex> lock(queueLock_);
      ++idle_;
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (stopping_) return;
      std::pop_heap(queue_.begin(), queue_.end(), Later<Task>);
      task = std::move(queue_.back());
      queue_.pop_back();
    }
    Read(task);
  }
}

void ReadAheadPool::Read(Task& task) {
  PendingFolder& folder = *task.folder;
  std::vector<Task> tasks;
  try {
    const auto start = std::chrono::steady_clock::now();
    folder.read = ReadFolder(task.path, task.ancestors, readBookInfo_, survey_);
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
  {
    std::lock_guard<std::mutex> guard(resultLock_);
    folder.ready = true;
  }
  finished_.notify_one();
}

void ReadAheadPool::Wait(PendingFolder& folder, const std::function<void()>& poll) {
  std::unique_lock<std::mutex> lock(resultLock_);
  while (!finished_.wait_for(lock, kPollInterval, [&] { return folder.ready; })) {
    lock.unlock();
    poll();
    lock.lock();
  }
  lock.unlock();
  if (folder.failure) std::rethrow_exception(folder.failure);
}

}  // namespace shelvix
