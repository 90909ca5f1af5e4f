// Preloaded into the programs the power-cut tests run: FUSE never tells a
// file system of syncfs(2) or sync(2), so these send "sync" to the layer's
// control file, named by SHELVIX_POWERCUT_CONTROL, instead. While the
// layer's power is off, syncfs of it fails with EIO as a dead disk would
// make it fail. sync does not go on to flush the machine's own disks:
// nothing in the tests needs that, and hundreds of runs would slow down
// everything else on the machine.
//
// With SHELVIX_POWERCUT_SEEN_AS=local-disk, statfs(2) and fstatfs(2) call the
// layer an ext4 file system, which the kernel serves and flushes whole on a
// syncfs: the programs then take the path they take on a local disk, with
// the layer's sync standing for the kernel's. local-disk-ignoring-syncfs
// does the same, but lets syncfs of the layer do nothing, as a driver that
// ignores it would.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// True when the layer made everything durable.
bool TellLayer() {
  const char* control = std::getenv("SHELVIX_POWERCUT_CONTROL");
  if (!control) return false;
  const int fd = ::open(control, O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  char answer[3] = {};
  const bool done = ::pwrite(fd, "sync", 4, 0) == 4 && ::pread(fd, answer, 2, 0) == 2 &&
                    std::strcmp(answer, "ok") == 0;
  ::close(fd);
  return done;
}

bool OnLayer(const struct stat& file) {
  const char* control = std::getenv("SHELVIX_POWERCUT_CONTROL");
  struct stat layer;
  return control && ::stat(control, &layer) == 0 && layer.st_dev == file.st_dev;
}

bool OnLayer(int fd) {
  struct stat file;
  return ::fstat(fd, &file) == 0 && OnLayer(file);
}

bool SeenAs(const char* driver) {
  const char* seenAs = std::getenv("SHELVIX_POWERCUT_SEEN_AS");
  return seenAs && std::strcmp(seenAs, driver) == 0;
}

bool SeenAsLocalDisk() { return SeenAs("local-disk") || SeenAs("local-disk-ignoring-syncfs"); }

constexpr long kExt4SuperMagic = 0xEF53;

template <typename Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int syncfs(int fd) noexcept {
  if (!OnLayer(fd)) {
    static auto* const next = Next<int(int)>("syncfs");
    return next(fd);
  }
  if (SeenAs("local-disk-ignoring-syncfs") || TellLayer()) return 0;
  errno = EIO;
  return -1;
}

extern "C" int statfs(const char* path, struct statfs* buffer) noexcept {
  static auto* const next = Next<int(const char*, struct statfs*)>("statfs");
  const int result = next(path, buffer);
  struct stat file;
  if (result == 0 && SeenAsLocalDisk() && ::stat(path, &file) == 0 && OnLayer(file)) {
    buffer->f_type = kExt4SuperMagic;
  }
  return result;
}

extern "C" int fstatfs(int fd, struct statfs* buffer) noexcept {
  static auto* const next = Next<int(int, struct statfs*)>("fstatfs");
  const int result = next(fd, buffer);
  if (result == 0 && SeenAsLocalDisk() && OnLayer(fd)) buffer->f_type = kExt4SuperMagic;
  return result;
}

extern "C" void sync() noexcept { TellLayer(); }
