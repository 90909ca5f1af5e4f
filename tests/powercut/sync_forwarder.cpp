// Preloaded into the programs the power-cut tests run: FUSE never tells a
// file system of syncfs(2) or sync(2), so these send "sync" to the layer's
// control file, named by SHELVIX_POWERCUT_CONTROL, instead. While the
// layer's power is off, syncfs of it fails with EIO as a dead disk would
// make it fail. sync does not go on to flush the machine's own disks:
// nothing in the tests needs that, and hundreds of runs would slow down
// everything else on the machine.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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

bool OnLayer(int fd) {
  const char* control = std::getenv("SHELVIX_POWERCUT_CONTROL");
  struct stat layer, file;
  return control && ::stat(control, &layer) == 0 && ::fstat(fd, &file) == 0 &&
         layer.st_dev == file.st_dev;
}

}  // namespace

extern "C" int syncfs(int fd) noexcept {
  if (!OnLayer(fd)) {
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "syncfs"));
    return next(fd);
  }
  if (TellLayer()) return 0;
  errno = EIO;
  return -1;
}

extern "C" void sync() noexcept { TellLayer(); }
