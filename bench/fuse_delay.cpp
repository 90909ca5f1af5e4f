// A pass-through file system that waits a fixed time in each lookup, open
// and listing, as a share across a network does. Linux and libfuse 3 only.
//
//   shelvix-bench-fuse SOURCE MOUNTPOINT DELAY_MICROSECONDS THREADS
//
// Runs in the foreground until unmounted (fusermount3 -u MOUNTPOINT).

#define FUSE_USE_VERSION 312
#include <dirent.h>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>
#include <linux/fuse.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string gSource;
std::chrono::microseconds gDelay{0};

void RoundTrip() {
  if (gDelay.count() > 0) std::this_thread::sleep_for(gDelay);
}

std::string Real(const char* path) { return gSource + path; }

void* Init(fuse_conn_info* connection, fuse_config* config) {
  // Plain listings, as a share gives names and types without a lookup each.
  connection->want &= ~FUSE_CAP_READDIRPLUS;
  config->use_ino = 1;
  return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
  RoundTrip();
  return ::lstat(Real(path).c_str(), st) == 0 ? 0 : -errno;
}

int OpenDir(const char* path, fuse_file_info* info) {
  RoundTrip();
  DIR* dir = ::opendir(Real(path).c_str());
  if (!dir) return -errno;
  info->fh = reinterpret_cast<std::uintptr_t>(dir);
  return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* info,
            fuse_readdir_flags) {
  RoundTrip();
  DIR* dir = reinterpret_cast<DIR*>(info->fh);
  ::rewinddir(dir);
  while (dirent* entry = ::readdir(dir)) {
    struct stat st {};
    st.st_ino = entry->d_ino;
    st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
    if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0))) break;
  }
  return 0;
}

int ReleaseDir(const char*, fuse_file_info* info) {
  ::closedir(reinterpret_cast<DIR*>(info->fh));
  return 0;
}

int ReadLink(const char* path, char* buffer, size_t size) {
  RoundTrip();
  const ssize_t n = ::readlink(Real(path).c_str(), buffer, size - 1);
  if (n < 0) return -errno;
  buffer[n] = '\0';
  return 0;
}

int Open(const char* path, fuse_file_info* info) {
  RoundTrip();
  const int fd = ::open(Real(path).c_str(), info->flags);
  if (fd < 0) return -errno;
  info->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info) {
  const ssize_t n = ::pread(static_cast<int>(info->fh), buffer, size, offset);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Release(const char*, fuse_file_info* info) {
  ::close(static_cast<int>(info->fh));
  return 0;
}

// Debian's libfuse 3.14 never answers the kernel's INIT with parallel
// directory operations, whatever Init asks for, and without them the kernel
// serialises the lookups within one folder, so that a share's many readers
// queue behind each other. The layer reads and writes /dev/fuse itself to set
// the flag in the INIT reply when the kernel offered it.
std::atomic<std::uint64_t> gInitUnique{0};
std::atomic<bool> gParallelOffered{false};

ssize_t ReadRequest(int fd, void* buffer, size_t size, void*) {
  const ssize_t n = ::read(fd, buffer, size);
  constexpr std::size_t kThroughFlags = sizeof(fuse_in_header) + offsetof(fuse_init_in, flags) + 4;
  if (n >= static_cast<ssize_t>(kThroughFlags)) {
    const auto* header = static_cast<const fuse_in_header*>(buffer);
    if (header->opcode == FUSE_INIT) {
      const auto* init = reinterpret_cast<const fuse_init_in*>(header + 1);
      gParallelOffered = (init->flags & FUSE_PARALLEL_DIROPS) != 0;
      gInitUnique = header->unique;
    }
  }
  return n;
}

ssize_t WriteReply(int fd, iovec* iov, int count, void*) {
  const std::uint64_t init = gInitUnique.load();
  if (init == 0 || count < 1 || iov[0].iov_len < sizeof(fuse_out_header) ||
      static_cast<const fuse_out_header*>(iov[0].iov_base)->unique != init) {
    return ::writev(fd, iov, count);
  }
  gInitUnique = 0;
  std::vector<char> reply;
  for (int i = 0; i < count; ++i) {
    const char* base = static_cast<const char*>(iov[i].iov_base);
    reply.insert(reply.end(), base, base + iov[i].iov_len);
  }
  const std::size_t flagsAt = sizeof(fuse_out_header) + offsetof(fuse_init_out, flags);
  if (gParallelOffered && reply.size() >= flagsAt + sizeof(std::uint32_t)) {
    std::uint32_t flags;
    std::memcpy(&flags, reply.data() + flagsAt, sizeof flags);
    flags |= FUSE_PARALLEL_DIROPS;
    std::memcpy(reply.data() + flagsAt, &flags, sizeof flags);
  }
  return ::write(fd, reply.data(), reply.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SOURCE MOUNTPOINT DELAY_MICROSECONDS THREADS\n", argv[0]);
    return 64;
  }
  gSource = argv[1];
  gDelay = std::chrono::microseconds(std::atol(argv[3]));
  const unsigned threads = static_cast<unsigned>(std::atoi(argv[4]));

  fuse_operations operations{};
  operations.init = Init;
  operations.getattr = GetAttr;
  operations.readlink = ReadLink;
  operations.opendir = OpenDir;
  operations.readdir = ReadDir;
  operations.releasedir = ReleaseDir;
  operations.open = Open;
  operations.read = Read;
  operations.release = Release;

  char* fuseArgv[] = {argv[0], const_cast<char*>("-o"),
                      const_cast<char*>("ro,default_permissions")};
  fuse_args args = FUSE_ARGS_INIT(3, fuseArgv);
  fuse* fs = fuse_new(&args, &operations, sizeof operations, nullptr);
  if (!fs || fuse_mount(fs, argv[2]) != 0) return 1;
  // The kernel's INIT waits unread on the mounted device; from here on the
  // session reads and writes it through the hooks.
  fuse_session* session = fuse_get_session(fs);
  const fuse_custom_io io{
      .writev = WriteReply, .read = ReadRequest, .splice_receive = nullptr, .splice_send = nullptr};
  if (fuse_session_custom_io(session, &io, fuse_session_fd(session)) != 0) return 1;
  fuse_set_signal_handlers(session);
  // fuse_main() would cap the worker threads at its default of 10 whatever
  // -o max_threads says; the loop configured here honours the count.
  fuse_loop_config* loop = fuse_loop_cfg_create();
  fuse_loop_cfg_set_max_threads(loop, threads);
  fuse_loop_cfg_set_idle_threads(loop, threads);
  const int status = fuse_loop_mt(fs, loop);
  fuse_loop_cfg_destroy(loop);
  fuse_remove_signal_handlers(session);
  fuse_unmount(fs);
  fuse_destroy(fs);
  return status == 0 ? 0 : 1;
}
