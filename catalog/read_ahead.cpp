#include "catalog/read_ahead.h"

#include <algorithm>
#include <chrono>

#include "library/paths.h"

namespace shelvix {
namespace {

// How often a waiting walk lets its observer look at the user: a folder on a
// slow share may take seconds.
constexpr std::chrono::milliseconds kPollInterval(100);

// The heap's order: the earliest place in depth-first order on top.
template <typename T>
bool Later(const T& a, const T& b) {
  return a.position > b.position;
}

}  // namespace

PendingFolder::~PendingFolder() {
  std::vector<std::unique_ptr<PendingFolder>> doomed = std::move(subfolders);
  while (!doomed.empty()) {
    std::unique_ptr<PendingFolder> last = std::move(doomed.back());
    doomed.pop_back();
    for (std::unique_ptr<PendingFolder>& inner : last->subfolders) doomed.push_back(std::move(inner));
    last->subfolders.clear();
  }
}

ReadAheadPool::ReadAheadPool(unsigned workers) {
  workers_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

ReadAheadPool::~ReadAheadPool() {
  {
    std::lock_guard<std::mutex> guard(queueLock_);
    stopping_ = true;
  }
  queued_.notify_all();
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
    queued_.notify_one();
  } else {
    queued_.notify_all();
  }
}

void ReadAheadPool::Work() {
  for (;;) {
    Task task;
    {
      std::unique_lock<std::mutex> lock(queueLock_);
      queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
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
    folder.read = ReadFolder(task.path, task.ancestors);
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
