// Windows: a temporary file beside the target, then MoveFileExW with
// MOVEFILE_REPLACE_EXISTING, which NTFS carries out as one rename.
//
// MoveFileExW rather than ReplaceFileW: ReplaceFileW needs an existing
// target (a new file would take a second path), is not supported by every
// network share and FAT volume, and can fail half way with the target moved
// aside under the backup name (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2). What it
// would keep and MoveFileExW does not, the old file's ACL and attributes,
// matters little here: the temporary file inherits the folder's ACL like any
// new file, and targets with the read-only, hidden or system attribute are
// refused before anything is written.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/atomic_save_steps.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "platform/handle_win32.h"
#include "platform/temporary_files.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {
namespace {

int LastError() { return static_cast<int>(::GetLastError()); }

// 0 when a call succeeded, else its last error.
int ErrorOf(BOOL succeeded) { return succeeded ? 0 : LastError(); }

// The part of a path up to and including its last separator, and the rest.
std::size_t NameStart(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/:");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

// The file that is really replaced: the final target of a link.
std::wstring ResolveLinks(const std::wstring& path, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return path;
  }
  Handle file = OpenHandle(::CreateFileW(path.c_str(), 0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return path;
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFinalPathNameByHandleW(file.get(), resolved.data(),
                                                static_cast<DWORD>(resolved.size()), 0);
    if (n == 0) return path;
    if (n < resolved.size()) {
      resolved.resize(n);
      return resolved;
    }
    resolved.resize(n);
  }
}

// Six characters that make the temporary file's name unique enough for
// CREATE_NEW to settle the rest.
std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  unsigned long long seed = ::GetTickCount64() * 2654435761ULL ^
                            (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20) ^
                            counter.fetch_add(1) * 40503ULL;
  constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
    suffix += kDigits[seed % 36];
    seed /= 36;
  }
  return suffix;
}

// Moves the end of the file to `size`.
int SetSize(HANDLE file, const std::string& path, long long size) {
  if (const auto fault = CheckFault(FileOperation::kWrite, path); fault.error) return fault.error;
  LARGE_INTEGER end;
  end.QuadPart = size;
  return ErrorOf(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
}

int Rewind(HANDLE file) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  return ErrorOf(::SetFilePointerEx(file, start, nullptr, FILE_BEGIN));
}

}  // namespace

SaveFailure ClassifySaveError(int code) {
  switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_CANNOT_MAKE:  // a FAT folder that holds as many entries as it can
      return SaveFailure::kNoRoom;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return SaveFailure::kAccessDenied;
    default:
      // No Windows file is a mount point of its own.
      return SaveFailure::kOther;
  }
}

struct SaveSteps::State {
  std::wstring path;  // links resolved
  bool followsLink = false;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  std::wstring temporary;  // while it exists
  std::string openPath;    // the file `file` is open on, as the seam names it
  Handle file;

  // Every close of `file` passes here, so that the seam sees each one.
  int CloseFile() {
    const auto fault = CheckFault(FileOperation::kClose, openPath);
    const int result = ErrorOf(::CloseHandle(file.release()));
    return fault.error ? fault.error : result;
  }
};

SaveSteps::SaveSteps(const std::string& path) : state_(std::make_unique<State>()) {
  const std::wstring requested = Utf16(path);
  state_->path = ResolveLinks(requested, ::GetFileAttributesW(requested.c_str()));
  state_->followsLink = state_->path != requested;
  state_->attributes = ::GetFileAttributesW(state_->path.c_str());
}

SaveSteps::~SaveSteps() {
  if (state_->file) state_->CloseFile();
  RemoveTemporary();
}

bool SaveSteps::exists() const { return state_->attributes != INVALID_FILE_ATTRIBUTES; }

bool SaveSteps::FollowsLink() const { return state_->followsLink; }

std::string SaveSteps::Folder() const {
  return Utf8(state_->path.substr(0, NameStart(state_->path)));
}

// Flushing a whole volume needs administrator rights on Windows, so each
// folder counts as a file system of its own.
std::string SaveSteps::FileSystemKey() const { return Folder(); }

bool SaveSteps::FileSystemFlushedWhole() const {
  return platform::FileSystemFlushedWhole(Folder());
}

void SaveSteps::ExamineFolder() {
  const std::wstring folder = state_->path.substr(0, NameStart(state_->path));
  const std::wstring name = state_->path.substr(NameStart(state_->path));
  WIN32_FIND_DATAW found;
  // The name as the folder holds it, which a rename would change.
  if (exists()) {
    const HANDLE search = ::FindFirstFileW(state_->path.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      ::FindClose(search);
      state_->path = folder + found.cFileName;
    }
  }
  const std::wstring pattern = folder + Utf16(TemporaryFileName(Utf8(name), "*"));
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> temporaries;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        IsTemporaryFileOf(Utf8(found.cFileName), Utf8(name))) {
      temporaries.push_back(Utf8(folder + found.cFileName));
    }
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  RemoveStaleTemporaryFiles(temporaries);
}

int SaveSteps::Refusal() const {
  if (!exists()) return 0;
  // Creating over a hidden or system file fails on Windows unless the
  // caller repeats those attributes, and a read-only one must stay as it
  // is, although MoveFileExW could replace the hidden and system ones.
  constexpr DWORD kRefused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return (state_->attributes & kRefused) ? ERROR_ACCESS_DENIED : 0;
}

int SaveSteps::CreateTemporary() {
  const std::wstring& path = state_->path;
  const std::size_t nameStart = NameStart(path);
  const std::string name = Utf8(path.substr(nameStart));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring temporary =
        path.substr(0, nameStart) + Utf16(TemporaryFileName(name, UniqueSuffix()));
    const std::string openPath = Utf8(temporary);
    if (const auto fault = CheckFault(FileOperation::kCreate, openPath); fault.error) {
      return fault.error;
    }
    Handle file = OpenHandle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      state_->file = std::move(file);
      state_->temporary = temporary;
      state_->openPath = openPath;
      return 0;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return ERROR_FILE_EXISTS;
}

int SaveSteps::OpenInPlace() {
  const std::string name = Utf8(state_->path);
  if (const auto fault = CheckFault(FileOperation::kCreate, name); fault.error) return fault.error;
  state_->file = OpenHandle(::CreateFileW(state_->path.c_str(), GENERIC_WRITE, 0, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!state_->file) return LastError();
  state_->openPath = name;
  return 0;
}

// Moving the end of the file out allocates its clusters.
int SaveSteps::Reserve(long long size) {
  LARGE_INTEGER old;
  if (!::GetFileSizeEx(state_->file.get(), &old)) return LastError();
  if (old.QuadPart >= size) return 0;
  if (const int error = SetSize(state_->file.get(), state_->openPath, size)) return error;
  return Rewind(state_->file.get());
}

int SaveSteps::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto fault = CheckFault(FileOperation::kWrite, state_->openPath);
    if (fault.error) return fault.error;
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), 1u << 30);
    DWORD written = 0;
    if (!::WriteFile(state_->file.get(), bytes.data(),
                     static_cast<DWORD>(fault.shortWrite ? chunk / 2 : chunk), &written, nullptr)) {
      return LastError();
    }
    if (written == 0) return ERROR_DISK_FULL;
    bytes.remove_prefix(written);
  }
  return 0;
}

int SaveSteps::Truncate(long long size) {
  return SetSize(state_->file.get(), state_->openPath, size);
}

// The temporary file inherits the folder's ACL like any new file; Windows
// files have no mode to keep.
int SaveSteps::KeepAttributes() { return 0; }

int SaveSteps::Flush() {
  if (const auto fault = CheckFault(FileOperation::kFlush, state_->openPath); fault.error) {
    return fault.error;
  }
  return ErrorOf(::FlushFileBuffers(state_->file.get()));
}

int SaveSteps::FlushClosedTemporary() {
  if (const auto fault = CheckFault(FileOperation::kFlush, Utf8(state_->temporary)); fault.error) {
    return fault.error;
  }
  Handle file = OpenHandle(::CreateFileW(state_->temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastError();
  return ErrorOf(::FlushFileBuffers(file.get()));
}

int SaveSteps::Close() { return state_->CloseFile(); }

int SaveSteps::ReplaceTargetWithTemporary(bool writeThrough) {
  if (const auto fault = CheckFault(FileOperation::kRename, Utf8(state_->path)); fault.error) {
    return fault.error;
  }
  DWORD flags = MOVEFILE_REPLACE_EXISTING;
  // Write-through makes the call return only once the rename is on disk.
  if (writeThrough) flags |= MOVEFILE_WRITE_THROUGH;
  if (!::MoveFileExW(state_->temporary.c_str(), state_->path.c_str(), flags)) return LastError();
  state_->temporary.clear();
  return 0;
}

void SaveSteps::RemoveTemporary() {
  if (state_->temporary.empty()) return;
  if (state_->file) state_->CloseFile();
  ::DeleteFileW(state_->temporary.c_str());
  state_->temporary.clear();
}

// The rename was written through.
void SaveSteps::FlushFolder() {}

int FlushFileSystemOf(const std::string& folder) {
  if (const auto fault = CheckFault(FileOperation::kFlushFileSystem, folder); fault.error) {
    return fault.error;
  }
  Handle handle =
      OpenHandle(::CreateFileW(Utf16(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) return LastError();
  return ErrorOf(::FlushFileBuffers(handle.get()));
}

}  // namespace shelvix::platform
