#pragma once
// Workers that read folders ahead of the walk. Each queued folder carries its
// place in the depth-first order (the indices of it and its ancestors among
// their siblings); an idle worker takes the queued folder nearest the walk's
// front, so the walk rarely waits and the read-ahead stays close to it. A
// folder that is no book queues its subfolders in turn.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalog/folder_read.h"

namespace shelvix {

// A folder handed to the workers; the walk owns it and waits for it.
struct PendingFolder {
  PendingFolder();
  PendingFolder(const PendingFolder&) = delete;
  PendingFolder& operator=(const PendingFolder&) = delete;
  // Frees the folders read ahead below it without recursion: a chain read
  // ahead may be thousands of levels deep.
  ~PendingFolder();

  // Pending folders in existence, over all walks: a walk leaves none behind,
  // however it ends.
  static std::size_t Live();

  FolderRead read;
  // One per read.subfolders, already queued.
  std::vector<std::unique_ptr<PendingFolder>> subfolders;
  std::exception_ptr failure;  // a worker's failure, thrown by Wait
  // Set by the worker once it is done with the folder; the walk looks at it
  // without a lock before it sleeps on the pool's result lock.
  std::atomic<bool> ready{false};
};

// The threads to read below `directory`, or to write there unflushed, with
// `wanted` asked for: on a local file system of the kernel as many as the
// processors at most, since its reads and unflushed writes wait for them,
// not for a device (more threads only take turns on them, and contend in
// the kernel); on FUSE mounts and shares, whose reads wait for a daemon or a
// server, `wanted`.
unsigned ThreadsFor(const std::string& directory, unsigned wanted);

// Workers are started as folders wait for them, up to the count asked for
// and, while folders are read as fast as the processors go, up to a few more
// than the processors: starting and joining a thread costs as much as
// reading a folder of a warm local disk, and a small tree needs few.
class ReadAheadPool {
 public:
  // `readBookInfo`: the workers read each book's bookinfo.dat too;
  // `survey`: and survey its pages.
  ReadAheadPool(unsigned maxWorkers, bool readBookInfo, PageSurveyRequest survey = {});
  // Stops the workers and joins them; each finishes at most the folder it is
  // reading. The pending folders must outlive the pool.
  ~ReadAheadPool();
  ReadAheadPool(const ReadAheadPool&) = delete;
  ReadAheadPool& operator=(const ReadAheadPool&) = delete;

  // Queues the subfolders of `directory` (the book directory), whose
  // identity is `identity`, in walk order.
  std::vector<std::unique_ptr<PendingFolder>> QueueSubfolders(const std::string& directory,
                                                              platform::DirIdentity identity,
                                                              const StringList& names);

  // Waits until `folder` is read, calling `poll` now and then while it
  // waits (it may throw to give up).
  void Wait(PendingFolder& folder, const std::function<void()>& poll);

 private:
  // The first levels of a place in depth-first order packed, each index
  // plus one in 16 bits, so that the queue compares places without a look
  // into the tasks; exact while the place fits.
  struct Head {
    std::uint64_t levels[2] = {0, 0};
    bool exact = true;
  };
  struct Task {
    std::vector<std::uint32_t> position;
    Head head;  // of position
    std::string path;
    // Shared by the siblings.
    std::shared_ptr<const std::vector<platform::DirIdentity>> ancestors;
    PendingFolder* folder = nullptr;
  };
  // Each task on the heap of its own, so that the queue's lock is held for
  // moves of pointers only.
  using Tasks = std::vector<std::unique_ptr<Task>>;
  struct Queued {
    Head head;  // the task's, beside the pointer
    std::unique_ptr<Task> task;
  };

  // Makes the pending folders and tasks of the subfolders `names` of the
  // folder of `parent`, whose identity is `identity`.
  std::vector<std::unique_ptr<PendingFolder>> MakeTasks(const Task& parent,
                                                        platform::DirIdentity identity,
                                                        const StringList& names,
                                                        Tasks& tasks) const;
  // The queue's order, as a type so that the heap's steps inline it.
  struct Later {
    bool operator()(const Queued& a, const Queued& b) const;
  };
  void Push(Tasks tasks);
  // Starts one more worker when folders are queued that no idle worker will
  // take.
  void GrowIfShort();
  void Work();
  // The queued task nearest the front, if the queue's lock is free and a
  // task is queued.
  bool TryTake(std::unique_ptr<Task>& task);
  // The same, with the queue's lock held and a task queued.
  std::unique_ptr<Task> Take();
  void Read(Task& task);

  std::mutex queueLock_;
  std::vector<Queued> queue_;           // a heap, nearest the front on top
  std::atomic<std::size_t> queued_{0};  // queue_.size(), set under queueLock_
  // Wakes idle workers when folders are queued or the pool stops. (Not a
  // counting semaphore: the one of MinGW's GCC 12 loses wake-ups, and the
  // walk then waits for ever.)
  std::condition_variable work_;
  std::atomic<unsigned> idle_{0};  // workers waiting for work
  std::atomic<bool> stopping_{false};
  std::atomic<bool> waitsOnDevice_{false};  // a folder took long to read

  std::mutex resultLock_;
  std::condition_variable finished_;
  // The walk sleeps on finished_: a worker that hands over a folder takes
  // the result lock and wakes it only then.
  std::atomic<bool> walkSleeps_{false};

  const unsigned maxWorkers_;
  const bool readBookInfo_;
  const PageSurveyRequest survey_;
  std::mutex workersLock_;  // guards workers_ and, with it, stopping_'s setting
  std::vector<std::thread> workers_;
};

}  // namespace shelvix
