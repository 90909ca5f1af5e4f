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

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/handle_win32.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {
namespace {

int LastError() { return static_cast<int>(::GetLastError()); }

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
std::wstring UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  unsigned long long seed = ::GetTickCount64() * 2654435761ULL ^
                            (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20) ^
                            counter.fetch_add(1) * 40503ULL;
  constexpr wchar_t kDigits[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::wstring suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kDigits[seed % 36];
    seed /= 36;
  }
  return suffix;
}

// The calls that change files, each first offered to the fault seam so
// that a test can make it fail.
HANDLE Refuse(int error) {
  ::SetLastError(static_cast<DWORD>(error));
  return INVALID_HANDLE_VALUE;
}

Handle CreateTemporary(const std::wstring& prefix, std::wstring& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = prefix + UniqueSuffix();
    const std::string name = Utf8(temporary);
    const auto fault = CheckFault(FileOperation::kCreate, name);
    Handle file = OpenHandle(fault.error ? Refuse(fault.error)
                                         : ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0,
                                                         nullptr, CREATE_NEW,
                                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return nullptr;
}

Handle OpenInPlace(const std::wstring& path) {
  const auto fault = CheckFault(FileOperation::kCreate, Utf8(path));
  return OpenHandle(fault.error ? Refuse(fault.error)
                                : ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Moves the end of the file to `size`: ahead of the writes, to take the room
// for the new bytes while the old ones are still whole, and after them, to
// cut off what is left of the old ones.
bool SetSize(HANDLE file, const std::string& path, long long size) {
  if (const auto fault = CheckFault(FileOperation::kWrite, path); fault.error) {
    ::SetLastError(static_cast<DWORD>(fault.error));
    return false;
  }
  LARGE_INTEGER end;
  end.QuadPart = size;
  return ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

bool Rewind(HANDLE file) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0;
}

// Writes all bytes; false with the last error set when the file took fewer.
bool WriteAll(HANDLE file, const std::string& path, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto fault = CheckFault(FileOperation::kWrite, path);
    if (fault.error) {
      ::SetLastError(static_cast<DWORD>(fault.error));
      return false;
    }
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), 1u << 30);
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), static_cast<DWORD>(fault.shortWrite ? chunk / 2 : chunk),
                     &written, nullptr)) {
      return false;
    }
    if (written == 0) {
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool Flush(HANDLE file, const std::string& path) {
  if (const auto fault = CheckFault(FileOperation::kFlush, path); fault.error) {
    ::SetLastError(static_cast<DWORD>(fault.error));
    return false;
  }
  return ::FlushFileBuffers(file) != 0;
}

bool Close(Handle file, const std::string& path) {
  const auto fault = CheckFault(FileOperation::kClose, path);
  const bool closed = ::CloseHandle(file.release()) != 0;
  if (fault.error) ::SetLastError(static_cast<DWORD>(fault.error));
  return closed && !fault.error;
}

bool Rename(const std::wstring& from, const std::wstring& to, Durability durability) {
  if (const auto fault = CheckFault(FileOperation::kRename, Utf8(to)); fault.error) {
    ::SetLastError(static_cast<DWORD>(fault.error));
    return false;
  }
  DWORD flags = MOVEFILE_REPLACE_EXISTING;
  // Write-through makes the call return only once the rename is on disk.
  if (durability == Durability::kFlushToDisk) flags |= MOVEFILE_WRITE_THROUGH;
  return ::MoveFileExW(from.c_str(), to.c_str(), flags) != 0;
}

// Files written kBatched, flushed together by FlushFileSystem. Flushing a
// whole volume needs administrator rights on Windows, so each file is.
struct BatchedFiles {
  std::mutex mutex;
  std::vector<std::wstring> paths;
};

BatchedFiles& Batched() {
  static BatchedFiles batched;
  return batched;
}

void RememberBatched(const std::wstring& path) {
  BatchedFiles& batched = Batched();
  std::lock_guard lock(batched.mutex);
  batched.paths.push_back(path);
}

// Where no temporary file can be made beside it, the file is overwritten in
// place. The room for the new bytes is taken first, so that a full disk
// fails before the old bytes are touched; only an error of the device itself
// can then leave the file half written.
void WriteInPlace(const std::string& requestedPath, const std::wstring& path,
                  std::string_view bytes, Durability durability) {
  Handle file = OpenInPlace(path);
  if (!file) throw CannotCreateFileError(requestedPath, LastError());
  const std::string name = Utf8(path);
  const auto size = static_cast<long long>(bytes.size());
  LARGE_INTEGER old;
  const bool room = ::GetFileSizeEx(file.get(), &old) &&
                    (old.QuadPart >= size || SetSize(file.get(), name, size));
  const bool written = room && Rewind(file.get()) && WriteAll(file.get(), name, bytes) &&
                       SetSize(file.get(), name, size) &&
                       (durability != Durability::kFlushToDisk || Flush(file.get(), name));
  if (!Close(std::move(file), name) || !written) throw StreamWriteError();
  if (durability == Durability::kBatched) RememberBatched(path);
}

}  // namespace

void ReplaceFileContents(const std::string& requestedPath, std::string_view bytes,
                         Durability durability) {
  const std::wstring requested = Utf16(requestedPath);
  const std::wstring path = ResolveLinks(requested, ::GetFileAttributesW(requested.c_str()));
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      throw CannotCreateFileError(requestedPath, ERROR_ACCESS_DENIED);
    }
    // Creating over a hidden or system file fails on Windows unless the
    // caller repeats those attributes, and a read-only one must stay as it
    // is, although MoveFileExW could replace the hidden and system ones.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
      throw CannotCreateFileError(requestedPath, ERROR_ACCESS_DENIED);
    }
  }

  const std::size_t nameStart = NameStart(path);
  const std::wstring prefix = path.substr(0, nameStart) + L'.' + path.substr(nameStart) +
                              Utf16(kTemporaryFileMarker);
  std::wstring temporary;
  Handle file = CreateTemporary(prefix, temporary);
  if (!file) {
    const int code = LastError();
    // Only a folder that refuses new files is worked around. Truncating the
    // old file when the disk is full or failing would lose it.
    if (exists && code == ERROR_ACCESS_DENIED) {
      WriteInPlace(requestedPath, path, bytes, durability);
      return;
    }
    throw CannotCreateFileError(requestedPath, code);
  }
  const std::string temporaryName = Utf8(temporary);
  auto removeTemporary = [&] { ::DeleteFileW(temporary.c_str()); };
  const bool written =
      WriteAll(file.get(), temporaryName, bytes) &&
      (durability != Durability::kFlushToDisk || Flush(file.get(), temporaryName));
  if (!Close(std::move(file), temporaryName) || !written) {
    removeTemporary();
    throw StreamWriteError();
  }
  if (!Rename(temporary, path, durability)) {
    const int code = LastError();
    removeTemporary();
    throw CannotCreateFileError(requestedPath, code);
  }
  if (durability == Durability::kBatched) RememberBatched(path);
}

void FlushFileSystem() {
  BatchedFiles& batched = Batched();
  std::vector<std::wstring> paths;
  {
    std::lock_guard lock(batched.mutex);
    paths.swap(batched.paths);
  }
  for (const std::wstring& path : paths) {
    Handle file = OpenHandle(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                           nullptr));
    if (file) ::FlushFileBuffers(file.get());
  }
}

}  // namespace shelvix::platform
