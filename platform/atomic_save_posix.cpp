// POSIX: a temporary file made with mkstemp beside the target, fsync, then
// rename(2), which replaces the target in one step on every local file system.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fault_injection.h"

namespace shelvix::platform {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that is really replaced: the final target of a chain of links.
std::string ResolveLinks(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The system calls that change files, each first offered to the fault seam
// so that a test can make it fail.
int Refuse(int error) {
  errno = error;
  return -1;
}

int CreateTemporary(std::string& pattern) {
  if (const auto fault = CheckFault(FileOperation::kCreate, pattern); fault.error) {
    return Refuse(fault.error);
  }
  return ::mkstemp(pattern.data());
}

int OpenInPlace(const std::string& path) {
  if (const auto fault = CheckFault(FileOperation::kCreate, path); fault.error) {
    return Refuse(fault.error);
  }
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

// Allocates the file's blocks up to `size`; a file system that cannot do so
// ahead leaves the full disk to show in the write.
bool Reserve(int fd, const std::string& path, off_t size) {
  if (const auto fault = CheckFault(FileOperation::kWrite, path); fault.error) {
    errno = fault.error;
    return false;
  }
  const int error = ::posix_fallocate(fd, 0, size);
  errno = error;
  return error == 0 || error == EOPNOTSUPP || error == EINVAL;
}

bool Truncate(int fd, const std::string& path, off_t size) {
  if (const auto fault = CheckFault(FileOperation::kWrite, path); fault.error) {
    errno = fault.error;
    return false;
  }
  return ::ftruncate(fd, size) == 0;
}

ssize_t WriteSome(int fd, const std::string& path, std::string_view bytes) {
  const auto fault = CheckFault(FileOperation::kWrite, path);
  if (fault.error) return Refuse(fault.error);
  return ::write(fd, bytes.data(), fault.shortWrite ? bytes.size() / 2 : bytes.size());
}

int Flush(int fd, const std::string& path) {
  if (const auto fault = CheckFault(FileOperation::kFlush, path); fault.error) {
    return Refuse(fault.error);
  }
  return ::fsync(fd);
}

int Close(int fd, const std::string& path) {
  const auto fault = CheckFault(FileOperation::kClose, path);
  const int result = ::close(fd);
  return fault.error ? Refuse(fault.error) : result;
}

int CopyMode(int fd, const std::string& path, mode_t mode) {
  if (const auto fault = CheckFault(FileOperation::kCopyPermissions, path); fault.error) {
    return Refuse(fault.error);
  }
  return ::fchmod(fd, mode);
}

int CopyOwner(int fd, const std::string& path, uid_t owner, gid_t group) {
  if (const auto fault = CheckFault(FileOperation::kCopyPermissions, path); fault.error) {
    return Refuse(fault.error);
  }
  return ::fchown(fd, owner, group);
}

int Rename(const std::string& from, const std::string& to) {
  if (const auto fault = CheckFault(FileOperation::kRename, to); fault.error) {
    return Refuse(fault.error);
  }
  return ::rename(from.c_str(), to.c_str());
}

// Writes all bytes; false with errno set when the file took fewer.
bool WriteAll(int fd, const std::string& path, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = WriteSome(fd, path, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Where no temporary file can be made beside it, the file is overwritten in
// place. The room for the new bytes is taken first, so that a full disk
// fails before the old bytes are touched; only an error of the device itself
// can then leave the file half written.
void WriteInPlace(const std::string& requestedPath, const std::string& path,
                  std::string_view bytes, Durability durability) {
  const int fd = OpenInPlace(path);
  if (fd < 0) throw CannotCreateFileError(requestedPath, errno);
  const auto size = static_cast<off_t>(bytes.size());
  struct stat st;
  const bool room = ::fstat(fd, &st) == 0 && (st.st_size >= size || Reserve(fd, path, size));
  const bool written = room && WriteAll(fd, path, bytes) && Truncate(fd, path, size) &&
                       (durability != Durability::kFlushToDisk || Flush(fd, path) == 0);
  const bool closed = Close(fd, path) == 0;
  if (!written || !closed) throw StreamWriteError();
}

void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void ReplaceFileContents(const std::string& requestedPath, std::string_view bytes,
                         Durability durability) {
  const std::string path = ResolveLinks(requestedPath);
  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) throw CannotCreateFileError(requestedPath, EISDIR);
    // A read-only file must stay as it is, also for root, whom access(2)
    // lets write anything, and although rename(2) would replace it.
    if (::access(path.c_str(), W_OK) != 0) throw CannotCreateFileError(requestedPath, errno);
    if ((old.st_mode & 0222) == 0) throw CannotCreateFileError(requestedPath, EACCES);
  }

  const std::string directory = DirectoryOf(path);
  std::string temporary =
      directory + "/." + BaseNameOf(path) + std::string(kTemporaryFileMarker) + "XXXXXX";
  const int fd = CreateTemporary(temporary);
  if (fd < 0) {
    const int code = errno;
    // A folder that refuses new files, or a disk without a free inode, still
    // lets the file be overwritten; a failing device does not.
    if (exists && (code == EACCES || code == EPERM || code == ENOSPC || code == EDQUOT)) {
      WriteInPlace(requestedPath, path, bytes, durability);
      return;
    }
    throw CannotCreateFileError(requestedPath, code);
  }
  auto fail = [&](Error error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw error;
  };
  if (!WriteAll(fd, temporary, bytes)) fail(StreamWriteError());
  if (exists) {
    if (CopyMode(fd, temporary, old.st_mode & 07777) != 0) {
      fail(CannotCreateFileError(requestedPath, errno));
    }
    // Only root may give a file away; others keep their own ownership.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        CopyOwner(fd, temporary, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
      fail(CannotCreateFileError(requestedPath, errno));
    }
    // A change of owner clears the set-ID bits; put them back where allowed.
    if ((old.st_mode & 06000) != 0) ::fchmod(fd, old.st_mode & 07777);
  } else if (CopyMode(fd, temporary, NewFileMode()) != 0) {
    fail(CannotCreateFileError(requestedPath, errno));
  }
  if (durability == Durability::kFlushToDisk && Flush(fd, temporary) != 0) {
    fail(StreamWriteError());
  }
  if (Close(fd, temporary) != 0) {
    ::unlink(temporary.c_str());
    throw StreamWriteError();
  }
  if (Rename(temporary, path) != 0) {
    const int code = errno;
    ::unlink(temporary.c_str());
    // A file that is a mount point of its own (a bind-mounted file) cannot
    // be renamed over; writing it in place is all that can be done.
    if (code == EBUSY && exists) {
      WriteInPlace(requestedPath, path, bytes, durability);
      return;
    }
    throw CannotCreateFileError(requestedPath, code);
  }
  if (durability == Durability::kFlushToDisk) SyncDirectory(directory);
}

void FlushFileSystem() { ::sync(); }

}  // namespace shelvix::platform
