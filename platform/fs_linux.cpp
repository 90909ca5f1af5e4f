// Linux file system: Linux system calls (getdents64, /proc/self/exe), names as the kernel gives
// them (UTF-8 by convention, any bytes in fact).

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "platform/status_pool_linux.h"

namespace shelvix::platform {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

// Records why a listing failed; nullopt, for the caller to return.
std::nullopt_t Failed(ListFailure* failure, int code) {
  if (failure) {
    // Mode bits, or a security module, lock the folder itself.
    failure->refused = code == EACCES || code == EPERM || code == ENAMETOOLONG;
    failure->code = code;
  }
  return std::nullopt;
}

// A link that leads nowhere, into itself or where the user may not look is
// no folder; any other failure to look at an entry fails its folder.
bool IsNoFolderBehindLink(int code) {
  return code == ENOENT || code == ENOTDIR || code == ELOOP || code == EACCES || code == EPERM ||
         code == ENAMETOOLONG;
}

bool IsKernelFileSystem(unsigned long type) {
  switch (type) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // XFS
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // F2FS
    case 0x4D44:      // vfat, msdos
    case 0x2011BAB0:  // exfat
    case 0x7366746E:  // ntfs3
    case 0x01021994:  // tmpfs
      return true;
    default:
      return false;
  }
}

// Whether the status calls of the folder open as `folder`, on the device
// `device`, each wait for a daemon or a server. Asked once per file system,
// not per folder: on a FUSE mount statfs is itself a request to the daemon
// (42 µs to the benchmark's layer even without its delay, against 0.7 µs on
// ext4). A device number an unmount frees and another file system is given
// keeps the first one's answer, which only makes its listings slower.
bool StatusCallsWait(int folder, dev_t device) {
  if (StatusCallsSideBySideEverywhere()) return true;
  static std::mutex lock;
  static std::vector<std::pair<dev_t, bool>> known;
  {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [seen, waits] : known) {
      if (seen == device) return waits;
    }
  }
  struct statfs fs;
  const bool waits =
      ::fstatfs(folder, &fs) != 0 || !IsKernelFileSystem(static_cast<unsigned long>(fs.f_type));
  std::lock_guard<std::mutex> guard(lock);
  known.emplace_back(device, waits);
  return waits;
}

// Calls `visitEntry` with each entry of one read of a listing but "." and
// "..", until it returns an error.
template <typename VisitEntry>
int ForEachEntry(const char* entries, long size, const VisitEntry& visitEntry) {
  for (long offset = 0; offset < size;) {
    const auto* entry = reinterpret_cast<const LinuxDirent64*>(entries + offset);
    offset += entry->d_reclen;
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (const int error = visitEntry(*entry, name)) return error;
  }
  return 0;
}

// A link, or an entry of a file system that gives no types: only its status
// call tells whether it is a folder.
bool Untyped(const LinuxDirent64& entry) {
  return entry.d_type == DT_UNKNOWN || entry.d_type == DT_LNK;
}

// Whether ListDirectory makes a status call for `entry`: for a link or an
// untyped entry, whether it is a folder; for a file whose size is asked, its
// size.
bool NeedsStatusCall(const LinuxDirent64& entry, std::string_view name, const SizeRequest* sizes) {
  return Untyped(entry) || (sizes && entry.d_type != DT_DIR && sizes->wanted(name));
}

// Takes what the status call of `entry` tells into `isDirectory` and the
// size asked for. Returns the error of a call that fails the folder, or 0.
int TakeStatusCall(const LinuxDirent64& entry, std::string_view name, const StatusCall& made,
                   const SizeRequest* sizes, bool& isDirectory) {
  if (made.error != 0) return Untyped(entry) && !IsNoFolderBehindLink(made.error) ? made.error : 0;
  isDirectory = S_ISDIR(made.status.st_mode);
  // An untyped entry is called for whatever its name.
  if (!isDirectory && sizes && (!Untyped(entry) || sizes->wanted(name))) {
    sizes->visit(name, static_cast<std::uint64_t>(made.status.st_size));
  }
  return 0;
}

// The entries of one read of the listing of `folder`, visited in its order:
// with `sideBySide` their status calls all made first by the shared
// threads, else each made before its entry is visited. Returns the error of
// a call that fails the folder, or 0.
int VisitEntries(int folder, const char* entries, long size, const EntryVisitor& visit,
                 const SizeRequest* sizes, bool sideBySide) {
  std::vector<StatusCall> calls;
  if (sideBySide) {
    ForEachEntry(entries, size, [&](const LinuxDirent64& entry, std::string_view name) {
      if (NeedsStatusCall(entry, name, sizes)) calls.push_back({.name = entry.d_name});
      return 0;
    });
    MakeStatusCalls(folder, calls);
  }
  auto made = calls.begin();
  return ForEachEntry(entries, size, [&](const LinuxDirent64& entry, std::string_view name) {
    bool isDirectory = entry.d_type == DT_DIR;
    if (NeedsStatusCall(entry, name, sizes)) {
      StatusCall call{.name = entry.d_name};
      // Links are followed, as Windows follows folder links.
      if (!sideBySide) MakeStatusCall(folder, call);
      if (const int error =
              TakeStatusCall(entry, name, sideBySide ? *made++ : call, sizes, isDirectory)) {
        return error;
      }
    }
    visit(name, isDirectory);
    return 0;
  });
}

}  // namespace

std::optional<DirIdentity> ListDirectory(const std::string& path, const EntryVisitor& visit,
                                         ListFailure* failure, const SizeRequest* sizes) {
  if (const auto fault = CheckFault(FileOperation::kListFolder, path); fault.error) {
    return Failed(failure, fault.error);
  }
  // The root stripped of its separator is "", as "D:\" becomes "D:".
  const char* native = path.empty() ? "/" : path.c_str();
  FileDescriptor dir(::open(native, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return Failed(failure, errno);
  struct stat self;
  if (::fstat(dir.get(), &self) != 0) return Failed(failure, errno);
  // One large buffer: a folder of a few hundred page files is read in one
  // or two calls, where readdir's small buffer would need many.
  // Kept per thread: allocated anew, it would be mapped and zeroed by the
  // kernel for every folder.
  constexpr std::size_t kBufferSize = 256 * 1024;
  thread_local const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  // On a local file system a status call is processor work in the kernel,
  // which more threads would only contend for.
  const bool sideBySide = sizes && StatusCallsWait(dir.get(), self.st_dev);
  for (;;) {
    const long n = ::syscall(SYS_getdents64, dir.get(), buffer.get(), kBufferSize);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed(failure, errno);
    }
    if (n == 0) break;
    if (const int error = VisitEntries(dir.get(), buffer.get(), n, visit, sizes, sideBySide)) {
      return Failed(failure, error);
    }
  }
  return DirIdentity{static_cast<std::uint64_t>(self.st_dev),
                     static_cast<std::uint64_t>(self.st_ino)};
}

std::vector<DirIdentity> DirectoryLineage(const std::string& path) {
  std::vector<DirIdentity> lineage;
  // ".." of an opened folder is its parent on the disk, whatever link led
  // to it; the root is its own parent.
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  for (int fd = ::open(path.empty() ? "/" : path.c_str(), kFlags); fd >= 0;) {
    const FileDescriptor dir(fd);
    struct stat self;
    if (::fstat(dir.get(), &self) != 0) break;
    const DirIdentity identity{static_cast<std::uint64_t>(self.st_dev),
                               static_cast<std::uint64_t>(self.st_ino)};
    if (!lineage.empty() && lineage.back() == identity) break;
    lineage.push_back(identity);
    fd = ::openat(dir.get(), "..", kFlags);
  }
  return lineage;
}

bool ListsInNtfsOrder() { return false; }

bool OnLocalFileSystem(const std::string& path) {
  struct statfs fs;
  return ::statfs(path.empty() ? "/" : path.c_str(), &fs) == 0 &&
         IsKernelFileSystem(static_cast<unsigned long>(fs.f_type));
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
                       static_cast<std::uint64_t>(st.st_mtim.tv_nsec),
                   static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool FileSystemFlushedWhole(const std::string& folder) { return OnLocalFileSystem(folder); }

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool MakeDirectory(const std::string& path, int* failure) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (failure) *failure = errno;
  return false;
}

void FlushDirectory(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool RemoveFile(const std::string& path) {
  if (CheckFault(FileOperation::kRemove, path).error) return false;
  return ::unlink(path.c_str()) == 0;
}

bool FileUnchangedFor(const std::string& path, std::chrono::seconds age) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_mtime < std::time(nullptr) - age.count();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string text = absolute.lexically_normal().string();
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string path(buffer, n);
  return path.substr(0, path.rfind('/') + 1);
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  std::unique_ptr<char, decltype(&free)> resolved(::realpath(path.c_str(), nullptr), &free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

std::string DataDirectory(std::string_view programName) {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    return ProgramDirectory();
  }
  std::string name(programName);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base + "/" + name + "/";
}

bool ProgramKeepsFilesBesideIt() { return false; }

std::string ReadWholeFile(const std::string& path) {
  return ReadFileStart(path, std::string::npos);
}

std::string ReadFileStart(const std::string& path, std::size_t count) {
  if (const auto fault = CheckFault(FileOperation::kOpenForReading, path); fault.error) {
    throw CannotOpenFileError(path, fault.error);
  }
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) throw CannotOpenFileError(path, errno);
  struct stat st;
  if (::fstat(file.get(), &st) != 0) throw CannotOpenFileError(path, errno);
  if (S_ISDIR(st.st_mode)) throw CannotOpenFileError(path, EISDIR);
  std::string content;
  if (st.st_size > 0) {
    content.reserve(std::min(static_cast<std::size_t>(st.st_size), count));
  }
  char buffer[64 * 1024];
  while (content.size() < count) {
    const auto fault = CheckFault(FileOperation::kRead, path);
    if (fault.error) throw CannotOpenFileError(path, fault.error);
    const ssize_t n = ::read(file.get(), buffer, std::min(sizeof buffer, count - content.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw CannotOpenFileError(path, errno);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

std::optional<DirIdentity> IdentityOf(const std::string& path) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return DirIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace shelvix::platform
