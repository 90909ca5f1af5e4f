// A file system in memory that loses, at a simulated power cut, whatever no
// call promised durable, and then serves what a disk would hold (see
// durable_tree.h for what each call promises). Linux and libfuse 3 only.
//
//   shelvix-powercut-fs MOUNTPOINT
//
// Runs in the foreground, serving one request at a time so that operations
// are counted in the order they happen, until unmounted or sent SIGTERM.
//
// The file /.powercut (not listed) takes one command a write; a read of the
// same handle gives the answer, "ok" or "error: ..." on its first line:
//   mark            make everything durable, remember it, count from 0
//   reset           serve the remembered tree again, powered, count 0, no cut armed
//   cut-after N     count operations from 0 and cut after the Nth
//   cut             cut now
//   count           "N on" or "N off": operations counted, and whether powered
//   tree            the tree as the programs see it, as Serialize writes it
//   sync            make everything durable, as syncfs(2) and sync(2) promise
//   flush-delay MS  wait MS milliseconds in each flush from now on, as a slow
//                   device does (each fsync, fsync of a folder and sync)
//   flushes         the flushes served since the last mark or reset
//   ignore-case     from now on names that differ only in the case of ASCII
//                   letters name one entry (see DurableTree::IgnoreCase)
//   power-on STATE  serve the disk of the last cut as STATE (promised or
//                   names-ahead, see CrashState); the answer lists what the cut
//                   took, as DescribeLoss writes it
// Counted operations: each write, truncate, create, mkdir, unlink, rmdir,
// rename, chmod, chown, utimens, fallocate, fsync, fsync of a folder and
// sync. After a cut every request but those to /.powercut fails with EIO
// until power-on.
//
// FUSE passes no syncfs(2) or sync(2) to a file system mounted through
// /dev/fuse (the kernel sends FUSE_SYNCFS to virtiofs only), so the tests
// preload the sync forwarder (sync_forwarder.cpp), which sends "sync" here.

#define FUSE_USE_VERSION 312
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "durable_tree.h"

namespace {

using shelvix::powercut::CrashState;
using shelvix::powercut::DescribeLoss;
using shelvix::powercut::DurableTree;
using shelvix::powercut::FlatTree;
using shelvix::powercut::Node;
using shelvix::powercut::NodeId;
using shelvix::powercut::Serialize;

constexpr const char* kControlPath = "/.powercut";

struct Handle {
  NodeId node = 0;
  bool control = false;
  bool syncWrites = false;  // opened O_SYNC or O_DSYNC
  std::string answer = {};
};

// One request at a time (fuse_loop), so no locking.
DurableTree gTree;
DurableTree gMarked;
bool gPowered = true;
long gCounted = 0;
std::optional<long> gCutAfter;
FlatTree gSeenAtCut;
std::map<CrashState, DurableTree> gDiskAtCut;
std::map<std::uint64_t, Handle> gHandles;
std::uint64_t gNextHandle = 1;
long gFlushes = 0;
std::chrono::milliseconds gFlushDelay{0};

// A flush as a device serves it: one at a time, each taking its while.
void Flushed() {
  ++gFlushes;
  if (gFlushDelay.count() > 0) std::this_thread::sleep_for(gFlushDelay);
}

void Cut() {
  gSeenAtCut = gTree.Flatten();
  for (const CrashState state : {CrashState::kPromised, CrashState::kNamesAhead}) {
    gDiskAtCut.insert_or_assign(state, gTree.AfterCut(state));
  }
  gPowered = false;
  gCutAfter.reset();
}

template <class Change>
int Counted(Change change) {
  if (!gPowered) return -EIO;
  const int result = change();
  ++gCounted;
  if (gCutAfter && gCounted >= *gCutAfter) Cut();
  return result;
}

std::string Command(const std::string& line) {
  std::istringstream in(line);
  std::string verb, argument;
  in >> verb >> argument;
  if (verb == "mark") {
    gTree.SyncAll();
    gMarked = gTree;
    gCounted = 0;
    gFlushes = 0;
  } else if (verb == "reset") {
    gTree = gMarked;
    gPowered = true;
    gCounted = 0;
    gFlushes = 0;
    gCutAfter.reset();
  } else if (verb == "cut-after") {
    gCounted = 0;
    gCutAfter = std::stol(argument);
  } else if (verb == "cut") {
    Cut();
  } else if (verb == "tree") {
    return "ok\n" + Serialize(gTree.Flatten());
  } else if (verb == "count") {
    return "ok\n" + std::to_string(gCounted) + (gPowered ? " on\n" : " off\n");
  } else if (verb == "flush-delay") {
    gFlushDelay = std::chrono::milliseconds(std::stol(argument));
  } else if (verb == "ignore-case") {
    gTree.IgnoreCase();
  } else if (verb == "flushes") {
    return "ok\n" + std::to_string(gFlushes) + "\n";
  } else if (verb == "sync") {
    if (Counted([] {
          Flushed();
          gTree.SyncAll();
          return 0;
        }) != 0) {
      return "error: the power is off\n";
    }
  } else if (verb == "power-on") {
    const auto state = argument == "promised"      ? std::optional(CrashState::kPromised)
                       : argument == "names-ahead" ? std::optional(CrashState::kNamesAhead)
                                                   : std::nullopt;
    if (!state || !gDiskAtCut.contains(*state)) return "error: no such cut state\n";
    gTree = gDiskAtCut.at(*state);
    gPowered = true;
    return "ok\n" + DescribeLoss(gSeenAtCut, gTree.Flatten());
  } else {
    return "error: unknown command " + verb + "\n";
  }
  return "ok\n";
}

Handle* HandleOf(const fuse_file_info* info) {
  if (!info) return nullptr;
  const auto found = gHandles.find(info->fh);
  return found == gHandles.end() ? nullptr : &found->second;
}

// The node a request is about: its open handle's, else its path's.
int NodeOf(const char* path, const fuse_file_info* info, NodeId& id) {
  if (const Handle* handle = HandleOf(info)) {
    id = handle->node;
    return gTree.Find(id) ? 0 : -EIO;
  }
  return path ? gTree.Resolve(path, id) : -EIO;
}

// A counted change of the node a request is about.
template <class Change>
int CountedOnNode(const char* path, const fuse_file_info* info, Change change) {
  return Counted([&] {
    NodeId id;
    if (const int error = NodeOf(path, info, id)) return error;
    return change(id);
  });
}

std::uint64_t Open(Handle handle, fuse_file_info* info) {
  info->fh = gNextHandle++;
  // No page cache: after a cut the kernel must not show what was lost.
  info->direct_io = 1;
  gHandles[info->fh] = std::move(handle);
  return 0;
}

void FillStat(NodeId id, const Node& node, struct stat* st) {
  *st = {};
  st->st_ino = id;
  st->st_mode = node.mode;
  st->st_nlink = node.directory ? 2 : 1;
  st->st_uid = ::getuid();
  st->st_gid = ::getgid();
  st->st_size = static_cast<off_t>(node.data.size());
  st->st_blocks = (st->st_size + 511) / 512;
  st->st_blksize = 4096;
  st->st_mtim = st->st_ctim = st->st_atim = node.modified;
}

void* Init(fuse_conn_info*, fuse_config* config) {
  // Every lookup and attribute asked anew, as a cut changes the tree under
  // the kernel.
  config->entry_timeout = 0;
  config->attr_timeout = 0;
  config->negative_timeout = 0;
  config->use_ino = 1;
  // An open file that is removed is removed, not renamed to .fuse_hidden.
  config->hard_remove = 1;
  config->nullpath_ok = 1;
  return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* info) {
  if (path && std::strcmp(path, kControlPath) == 0) {
    *st = {};
    st->st_mode = S_IFREG | 0666;
    st->st_nlink = 1;
    return 0;
  }
  if (!gPowered) return -EIO;
  NodeId id;
  if (const int error = NodeOf(path, info, id)) return error;
  FillStat(id, *gTree.Find(id), st);
  return 0;
}

int OpenFile(const char* path, fuse_file_info* info) {
  if (std::strcmp(path, kControlPath) == 0) return Open({.control = true}, info);
  if (!gPowered) return -EIO;
  NodeId id;
  if (const int error = gTree.Resolve(path, id)) return error;
  if (info->flags & O_TRUNC) {
    Counted([&] {
      gTree.Resize(id, 0);
      return 0;
    });
  }
  return Open({.node = id, .syncWrites = (info->flags & O_DSYNC) != 0}, info);
}

int Create(const char* path, mode_t mode, fuse_file_info* info) {
  NodeId id = 0;
  if (const int error = Counted([&] { return gTree.Make(path, mode, false, id); })) return error;
  return Open({.node = id, .syncWrites = (info->flags & O_DSYNC) != 0}, info);
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Handle* handle = HandleOf(info);
  if (!handle) return -EBADF;
  const std::string* bytes = &handle->answer;
  if (!handle->control) {
    if (!gPowered) return -EIO;
    const Node* node = gTree.Find(handle->node);
    if (!node) return -EIO;
    bytes = &node->data;
  }
  const auto from = static_cast<std::size_t>(offset);
  if (from >= bytes->size()) return 0;
  const std::size_t n = std::min(size, bytes->size() - from);
  std::memcpy(buffer, bytes->data() + from, n);
  return static_cast<int>(n);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  Handle* handle = HandleOf(info);
  if (!handle) return -EBADF;
  if (handle->control) {
    handle->answer = Command(std::string(buffer, size));
    return static_cast<int>(size);
  }
  return Counted([&] {
    if (!gTree.Find(handle->node)) return -EIO;
    gTree.Write(handle->node, static_cast<std::size_t>(offset), std::string_view(buffer, size));
    if (handle->syncWrites) gTree.SyncData(handle->node);
    return static_cast<int>(size);
  });
}

int Release(const char*, fuse_file_info* info) {
  gHandles.erase(info->fh);
  return 0;
}

int Truncate(const char* path, off_t size, fuse_file_info* info) {
  return CountedOnNode(path, info, [&](NodeId id) {
    gTree.Resize(id, static_cast<std::size_t>(size));
    return 0;
  });
}

int Fallocate(const char* path, int mode, off_t offset, off_t length, fuse_file_info* info) {
  return CountedOnNode(path, info, [&](NodeId id) {
    if (mode != 0) return -EOPNOTSUPP;
    const auto end = static_cast<std::size_t>(offset + length);
    if (gTree.Find(id)->data.size() < end) gTree.Resize(id, end);
    return 0;
  });
}

int Fsync(const char* path, int, fuse_file_info* info) {
  return CountedOnNode(path, info, [&](NodeId id) {
    Flushed();
    gTree.SyncData(id);
    return 0;
  });
}

int FsyncDir(const char* path, int, fuse_file_info* info) {
  return CountedOnNode(path, info, [&](NodeId id) {
    Flushed();
    gTree.SyncEntries(id);
    return 0;
  });
}

int MakeDir(const char* path, mode_t mode) {
  return Counted([&] {
    NodeId id;
    return gTree.Make(path, mode, true, id);
  });
}

int Unlink(const char* path) {
  return Counted([&] { return gTree.Remove(path, false); });
}

int RemoveDir(const char* path) {
  return Counted([&] { return gTree.Remove(path, true); });
}

int Rename(const char* from, const char* to, unsigned flags) {
  return Counted([&] { return gTree.Rename(from, to, flags); });
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* info) {
  return CountedOnNode(path, info, [&](NodeId id) {
    Node& node = *gTree.Find(id);
    node.mode = (node.mode & S_IFMT) | (mode & 07777);
    return 0;
  });
}

// Owners are not kept: every file is the mounting user's.
int ChangeOwner(const char* path, uid_t, gid_t, fuse_file_info* info) {
  return CountedOnNode(path, info, [](NodeId) { return 0; });
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info* info) {
  return CountedOnNode(path, info, [&](NodeId id) {
    timespec& modified = gTree.Find(id)->modified;
    if (times[1].tv_nsec == UTIME_NOW) {
      ::clock_gettime(CLOCK_REALTIME, &modified);
    } else if (times[1].tv_nsec != UTIME_OMIT) {
      modified = times[1];
    }
    return 0;
  });
}

int OpenDir(const char* path, fuse_file_info* info) {
  if (!gPowered) return -EIO;
  NodeId id;
  if (const int error = gTree.Resolve(path, id)) return error;
  if (!gTree.Find(id)->directory) return -ENOTDIR;
  return Open({.node = id}, info);
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* info,
            fuse_readdir_flags) {
  if (!gPowered) return -EIO;
  NodeId id;
  if (const int error = NodeOf(path, info, id)) return error;
  fill(buffer, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  fill(buffer, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
  for (const auto& [name, child] : gTree.Find(id)->entries) {
    struct stat st;
    FillStat(child, *gTree.Find(child), &st);
    if (fill(buffer, name.c_str(), &st, 0, static_cast<fuse_fill_dir_flags>(0))) break;
  }
  return 0;
}

int StatFs(const char*, struct statvfs* st) {
  *st = {};
  st->f_bsize = st->f_frsize = 4096;
  st->f_blocks = st->f_bfree = st->f_bavail = 1 << 20;
  st->f_files = st->f_ffree = st->f_favail = 1 << 20;
  st->f_namemax = 255;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MOUNTPOINT\n", argv[0]);
    return 64;
  }
  fuse_operations operations{};
  operations.init = Init;
  operations.getattr = GetAttr;
  operations.open = OpenFile;
  operations.create = Create;
  operations.read = Read;
  operations.write = Write;
  operations.release = Release;
  operations.truncate = Truncate;
  operations.fallocate = Fallocate;
  operations.fsync = Fsync;
  operations.mkdir = MakeDir;
  operations.unlink = Unlink;
  operations.rmdir = RemoveDir;
  operations.rename = Rename;
  operations.chmod = ChangeMode;
  operations.chown = ChangeOwner;
  operations.utimens = SetTimes;
  operations.opendir = OpenDir;
  operations.readdir = ReadDir;
  operations.releasedir = Release;
  operations.fsyncdir = FsyncDir;
  operations.statfs = StatFs;

  char* fuseArgv[] = {argv[0], const_cast<char*>("-o"),
                      const_cast<char*>("fsname=shelvix-powercut")};
  fuse_args args = FUSE_ARGS_INIT(3, fuseArgv);
  fuse* fs = fuse_new(&args, &operations, sizeof operations, nullptr);
  if (!fs || fuse_mount(fs, argv[1]) != 0) return 1;
  fuse_session* session = fuse_get_session(fs);
  fuse_set_signal_handlers(session);
  const int status = fuse_loop(fs);
  fuse_remove_signal_handlers(session);
  fuse_unmount(fs);
  fuse_destroy(fs);
  return status == 0 ? 0 : 1;
}
