// POSIX: a temporary file made with mkstemp beside the target, fsync, then
// rename(2), which replaces the target in one step on every local file system.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/atomic_save_steps.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "platform/path_names.h"
#include "platform/temporary_files.h"
#include "platform/unicode.h"

namespace shelvix::platform {
namespace {

// The folder to open: "." for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::string parent = ParentDirectory(path);
  return parent.empty() ? "." : parent;
}

// The file that is really replaced: the final target of a chain of links.
std::string ResolveLinks(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The mask can only be read by setting it; saves on other threads must not
// see it cleared meanwhile.
mode_t NewFileMode() {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// errno after a call that returned `result`, 0 when it succeeded.
int ErrorOf(int result) { return result == 0 ? 0 : errno; }

// A file system without modes or owners of its own (FAT and exFAT through
// FUSE answer ENOSYS, the kernel's FAT EPERM): there is nothing to keep.
bool HasNoModes(int error) { return error == ENOSYS || error == ENOTSUP || error == EPERM; }

}  // namespace

SaveFailure ClassifySaveError(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      return SaveFailure::kNoRoom;
    case EACCES:
    case EPERM:
      return SaveFailure::kAccessDenied;
    case EBUSY:
      return SaveFailure::kMountedOver;
    default:
      return SaveFailure::kOther;
  }
}

struct SaveSteps::State {
  std::string path;  // links resolved
  bool followsLink = false;
  struct stat old {};
  bool exists = false;
  std::string temporary;  // while it exists
  std::string openPath;   // the file `fd` is open on, as the seam names it
  int fd = -1;

  // Every close of `fd` passes here, once: closed twice, its number may by
  // then name a file another thread has opened.
  int CloseFile() {
    const auto fault = CheckFault(FileOperation::kClose, openPath);
    const int result = ErrorOf(::close(fd));
    fd = -1;
    return fault.error ? fault.error : result;
  }
};

SaveSteps::SaveSteps(const std::string& path) : state_(std::make_unique<State>()) {
  state_->path = ResolveLinks(path);
  state_->followsLink = state_->path != path;
  state_->exists = ::stat(state_->path.c_str(), &state_->old) == 0;
}

SaveSteps::~SaveSteps() {
  if (state_->fd >= 0) state_->CloseFile();
  RemoveTemporary();
}

bool SaveSteps::exists() const { return state_->exists; }

bool SaveSteps::FollowsLink() const { return state_->followsLink; }

std::string SaveSteps::Folder() const { return DirectoryOf(state_->path); }

std::string SaveSteps::FileSystemKey() const {
  struct stat st;
  if (::stat(Folder().c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev);
}

bool SaveSteps::FileSystemFlushedWhole() const {
  return platform::FileSystemFlushedWhole(Folder());
}

void SaveSteps::ExamineFolder() {
  const std::string folder = Folder();
  const std::string name = BaseName(state_->path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  bool listedAsIs = false;
  std::string otherCase;
  std::vector<std::string> temporaries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == name) {
      listedAsIs = true;
    } else if (IsTemporaryFileOf(entryName, name)) {
      temporaries.push_back(folder + "/" + std::string(entryName));
    } else if (state_->exists && entryName.size() == name.size() &&
               NamesEqualIgnoringCase(entryName, name)) {
      otherCase = entryName;
    }
  }
  ::closedir(dir);
  RemoveStaleTemporaryFiles(temporaries);
  // A rename would give the entry the name as it was asked for.
  if (state_->exists && !listedAsIs && !otherCase.empty()) state_->path = folder + "/" + otherCase;
}

int SaveSteps::Refusal() const {
  if (!state_->exists) return 0;
  if (S_ISDIR(state_->old.st_mode)) return EISDIR;
  // A read-only file must stay as it is, also for root, whom access(2) lets
  // write anything, and although rename(2) would replace it.
  if (::access(state_->path.c_str(), W_OK) != 0) return errno;
  if ((state_->old.st_mode & 0222) == 0) return EACCES;
  return 0;
}

int SaveSteps::CreateTemporary() {
  std::string pattern =
      DirectoryOf(state_->path) + "/" + TemporaryFileName(BaseName(state_->path), "XXXXXX");
  if (const auto fault = CheckFault(FileOperation::kCreate, pattern); fault.error) {
    return fault.error;
  }
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return errno;
  state_->fd = fd;
  state_->temporary = pattern;
  state_->openPath = std::move(pattern);
  return 0;
}

int SaveSteps::OpenInPlace() {
  if (const auto fault = CheckFault(FileOperation::kCreate, state_->path); fault.error) {
    return fault.error;
  }
  const int fd = ::open(state_->path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  state_->fd = fd;
  state_->openPath = state_->path;
  return 0;
}

// A file system that cannot allocate ahead leaves the full disk to show in
// the write.
int SaveSteps::Reserve(long long size) {
  struct stat st;
  if (::fstat(state_->fd, &st) != 0) return errno;
  if (st.st_size >= size) return 0;
  if (const auto fault = CheckFault(FileOperation::kWrite, state_->openPath); fault.error) {
    return fault.error;
  }
  const int error = ::posix_fallocate(state_->fd, 0, static_cast<off_t>(size));
  return error == EOPNOTSUPP || error == EINVAL ? 0 : error;
}

int SaveSteps::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto fault = CheckFault(FileOperation::kWrite, state_->openPath);
    if (fault.error) return fault.error;
    const ssize_t n =
        ::write(state_->fd, bytes.data(), fault.shortWrite ? bytes.size() / 2 : bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int SaveSteps::Truncate(long long size) {
  if (const auto fault = CheckFault(FileOperation::kWrite, state_->openPath); fault.error) {
    return fault.error;
  }
  return ErrorOf(::ftruncate(state_->fd, static_cast<off_t>(size)));
}

int SaveSteps::KeepAttributes() {
  const struct stat& old = state_->old;
  auto seamOr = [&](auto call) {
    const auto fault = CheckFault(FileOperation::kCopyPermissions, state_->openPath);
    return fault.error ? fault.error : ErrorOf(call());
  };
  const mode_t mode = state_->exists ? old.st_mode & 07777 : NewFileMode();
  if (const int error = seamOr([&] { return ::fchmod(state_->fd, mode); })) {
    return HasNoModes(error) ? 0 : error;
  }
  if (!state_->exists) return 0;
  // Only root may give a file away; others keep their own ownership.
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    const int error = seamOr([&] { return ::fchown(state_->fd, old.st_uid, old.st_gid); });
    if (error != 0 && !HasNoModes(error)) return error;
  }
  // A change of owner clears the set-ID bits; put them back where allowed.
  if ((old.st_mode & 06000) != 0) ::fchmod(state_->fd, old.st_mode & 07777);
  return 0;
}

int SaveSteps::Flush() {
  if (const auto fault = CheckFault(FileOperation::kFlush, state_->openPath); fault.error) {
    return fault.error;
  }
  return ErrorOf(::fsync(state_->fd));
}

int SaveSteps::FlushClosedTemporary() {
  if (const auto fault = CheckFault(FileOperation::kFlush, state_->temporary); fault.error) {
    return fault.error;
  }
  const int fd = ::open(state_->temporary.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ErrorOf(::fsync(fd));
  ::close(fd);
  return error;
}

int SaveSteps::Close() { return state_->CloseFile(); }

// On a local file system rename(2) is durable once the folder is flushed;
// there is nothing to write through.
int SaveSteps::ReplaceTargetWithTemporary(bool /*writeThrough*/) {
  if (const auto fault = CheckFault(FileOperation::kRename, state_->path); fault.error) {
    return fault.error;
  }
  if (::rename(state_->temporary.c_str(), state_->path.c_str()) != 0) return errno;
  state_->temporary.clear();
  return 0;
}

void SaveSteps::RemoveTemporary() {
  if (state_->fd >= 0 && state_->openPath == state_->temporary) state_->CloseFile();
  if (state_->temporary.empty()) return;
  ::unlink(state_->temporary.c_str());
  state_->temporary.clear();
}

void SaveSteps::FlushFolder() {
  const int fd = ::open(DirectoryOf(state_->path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// One syncfs writes a file system's folders and files with everything else
// it holds, where flushing thousands of files one by one would wait for the
// disk as often.
int FlushFileSystemOf(const std::string& folder) {
  if (const auto fault = CheckFault(FileOperation::kFlushFileSystem, folder); fault.error) {
    return fault.error;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ErrorOf(::syncfs(fd));
  ::close(fd);
  return error;
}

}  // namespace shelvix::platform
