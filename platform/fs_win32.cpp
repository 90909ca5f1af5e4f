// Windows file system: the wide Win32 API; names are UTF-16 on disk and
// UTF-8 here (see utf16_win32.h).

#include <windows.h>
// After windows.h, whose types it uses.
#include <shlobj.h>

#include <algorithm>
#include <memory>

#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "platform/handle_win32.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {
namespace {

struct FindCloser {
  void operator()(HANDLE h) const { ::FindClose(h); }
};

// "D:" alone names the current folder of drive D; a directory stripped of
// its separator means the root, as "" does the root of the current drive.
std::wstring AsDirectory(const std::string& path) {
  std::wstring wide = Utf16(path);
  if (wide.empty() || wide.back() != L'\\') wide += L'\\';
  return wide;
}

// Records why a listing failed; nullopt, for the caller to return.
std::nullopt_t Failed(ListFailure* failure, DWORD code) {
  if (failure) {
    // Wine lists a host folder whose name holds "|" but refuses to open it
    // as an invalid name.
    failure->refused = code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_NAME ||
                       code == ERROR_FILENAME_EXCED_RANGE;
    failure->code = static_cast<int>(code);
  }
  return std::nullopt;
}

std::optional<DirIdentity> HandleIdentity(const std::wstring& directory, ListFailure* failure) {
  // No access rights are needed to read a handle's file index; backup
  // semantics is what lets CreateFileW open a directory at all.
  Handle dir = OpenHandle(
      ::CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  // The error is taken before the handle is closed, which may set another.
  if (!dir || !::GetFileInformationByHandle(dir.get(), &info)) {
    return Failed(failure, ::GetLastError());
  }
  return DirIdentity{info.dwVolumeSerialNumber,
                     static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

// "D:\" and "\\server\share\" keep their separator, as "/" does on POSIX.
bool IsRoot(std::wstring_view path) {
  if (path.size() == 3 && path[1] == L':') return true;
  if (!path.starts_with(L"\\\\")) return path == L"\\";
  const std::size_t server = path.find(L'\\', 2);
  const std::size_t share = server == path.npos ? path.npos : path.find(L'\\', server + 1);
  return share == path.npos || share == path.size() - 1;
}

// The path a handle's folder has with every link resolved, as
// "\\?\D:\a\b"; empty when the system cannot tell.
std::wstring FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(n);
  }
}

DWORD Attributes(const std::string& path) {
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return ::GetFileAttributesW(Utf16(path).c_str());
}

}  // namespace

std::optional<DirIdentity> ListDirectory(const std::string& path, const EntryVisitor& visit,
                                         ListFailure* failure, const SizeRequest* sizes) {
  if (const auto fault = CheckFault(FileOperation::kListFolder, path); fault.error) {
    return Failed(failure, static_cast<DWORD>(fault.error));
  }
  const std::wstring directory = AsDirectory(path);
  std::optional<DirIdentity> identity = HandleIdentity(directory, failure);
  if (!identity) return std::nullopt;
  WIN32_FIND_DATAW data;
  std::unique_ptr<void, FindCloser> find(
      ::FindFirstFileExW((directory + L'*').c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (find.get() == INVALID_HANDLE_VALUE) {
    find.release();
    // An empty drive root yields no entry at all; that is an empty folder.
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return identity;
    return Failed(failure, error);
  }
  do {
    const std::wstring_view name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    const std::string utf8 = Utf8(name);
    const bool isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (sizes && !isDirectory && sizes->wanted(utf8)) {
      sizes->visit(utf8,
                   (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    }
    visit(utf8, isDirectory);
  } while (::FindNextFileW(find.get(), &data));
  if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
    return Failed(failure, error);
  }
  return identity;
}

std::vector<DirIdentity> DirectoryLineage(const std::string& path) {
  std::vector<DirIdentity> lineage;
  const std::optional<DirIdentity> self = HandleIdentity(AsDirectory(path), nullptr);
  if (!self) return lineage;
  lineage.push_back(*self);
  // ".." is resolved by its spelling on Windows, so the parents are those
  // of the folder's final path, a link's target's and not the link's.
  Handle dir = OpenHandle(::CreateFileW(
      AsDirectory(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  std::wstring folder = dir ? FinalPath(dir.get()) : std::wstring();
  for (;;) {
    const std::size_t separator = folder.rfind(L'\\');
    // "\\?\" is a prefix, not a folder.
    if (separator == std::wstring::npos || separator < 4) break;
    folder.resize(separator);
    const std::optional<DirIdentity> parent = HandleIdentity(folder + L'\\', nullptr);
    if (!parent || *parent == lineage.back()) break;  // above a share's root, or the root
    lineage.push_back(*parent);
  }
  return lineage;
}

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !::GetFileAttributesExW(Utf16(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  return FileStamp{static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow,
                   static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                       data.ftLastWriteTime.dwLowDateTime};
}

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeDirectory(const std::string& path, int* failure) {
  if (::CreateDirectoryW(Utf16(path).c_str(), nullptr)) return true;
  if (failure) *failure = static_cast<int>(::GetLastError());
  return false;
}

// NTFS journals its folders' entries itself, as the save's folder flush
// relies on too.
void FlushDirectory(const std::string&) {}

bool ListsInNtfsOrder() { return true; }

bool OnLocalFileSystem(const std::string& path) {
  wchar_t volume[MAX_PATH + 1];
  if (!::GetVolumePathNameW(Utf16(path).c_str(), volume, MAX_PATH + 1)) return false;
  const UINT type = ::GetDriveTypeW(volume);
  return type == DRIVE_FIXED || type == DRIVE_RAMDISK;
}

bool FileSystemFlushedWhole(const std::string&) { return false; }

bool RemoveFile(const std::string& path) {
  if (CheckFault(FileOperation::kRemove, path).error) return false;
  return ::DeleteFileW(Utf16(path).c_str()) != 0;
}

bool FileUnchangedFor(const std::string& path, std::chrono::seconds age) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(Utf16(path).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return false;
  }
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  auto ticks = [](const FILETIME& t) {  // of 100 ns
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return ticks(data.ftLastWriteTime) + static_cast<unsigned long long>(age.count()) * 10000000 <
         ticks(now);
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  const std::wstring wide = Utf16(path);
  std::wstring absolute(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(absolute.size()),
                                       absolute.data(), nullptr);
    if (n == 0) return path;
    if (n < absolute.size()) {
      absolute.resize(n);
      break;
    }
    absolute.resize(n);
  }
  if (absolute.back() == L'\\' && !IsRoot(absolute)) absolute.pop_back();
  return Utf8(absolute);
}

std::string ProgramDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return ".\\";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return Utf8(path.substr(0, path.rfind(L'\\') + 1));
}

namespace {

// Only trying tells: access lists, read-only media and shares all decide.
// The probe is gone when its handle closes, also if the program is killed.
bool CanCreateFilesIn(const std::string& directory) {
  const std::string probe = directory + ".shelvix-probe-" + std::to_string(::GetCurrentProcessId());
  if (CheckFault(FileOperation::kCreate, probe).error) return false;
  const Handle file = OpenHandle(::CreateFileW(
      Utf16(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return static_cast<bool>(file);
}

// %LOCALAPPDATA% as the user's environment names it (so that a test or a
// portable setup can move it), else as the shell knows it.
std::string LocalAppDataDirectory() {
  if (const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0); size > 1) {
    std::wstring value(size, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
    if (n > 0 && n < size) {
      value.resize(n);
      while (!value.empty() && value.back() == L'\\') value.pop_back();
      if (!value.empty()) return Utf8(value);
    }
  }
  wchar_t path[MAX_PATH];
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  return Utf8(path);
}

}  // namespace

bool ProgramKeepsFilesBesideIt() { return CanCreateFilesIn(ProgramDirectory()); }

std::string DataDirectory(std::string_view programName) {
  const std::string local = LocalAppDataDirectory();
  if (local.empty()) return ProgramDirectory();  // a failure shows when a file is saved there
  return local + "\\" + std::string(programName) + "\\";
}

std::string ReadWholeFile(const std::string& path) {
  return ReadFileStart(path, std::string::npos);
}

std::string ReadFileStart(const std::string& path, std::size_t count) {
  if (const auto fault = CheckFault(FileOperation::kOpenForReading, path); fault.error) {
    throw CannotOpenFileError(path, fault.error);
  }
  // Shared with readers only: a file that another program has open for
  // writing cannot be opened.
  Handle file =
      OpenHandle(::CreateFileW(Utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) throw CannotOpenFileError(path, static_cast<int>(::GetLastError()));
  std::string content;
  LARGE_INTEGER size;
  if (::GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    content.reserve(std::min<std::size_t>(static_cast<std::size_t>(size.QuadPart), count));
  }
  char buffer[64 * 1024];
  while (content.size() < count) {
    const auto fault = CheckFault(FileOperation::kRead, path);
    if (fault.error) throw CannotOpenFileError(path, fault.error);
    DWORD n = 0;
    const auto wanted =
        static_cast<DWORD>(std::min<std::size_t>(sizeof buffer, count - content.size()));
    if (!::ReadFile(file.get(), buffer, wanted, &n, nullptr)) {
      throw CannotOpenFileError(path, static_cast<int>(::GetLastError()));
    }
    if (n == 0) break;
    content.append(buffer, n);
  }
  return content;
}

std::optional<DirIdentity> IdentityOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return HandleIdentity(Utf16(path), nullptr);
}

}  // namespace shelvix::platform
