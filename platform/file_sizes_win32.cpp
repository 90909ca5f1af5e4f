// Windows: the sizes come with the names of the folder's listing.

#include <windows.h>

#include "platform/file_sizes.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {

bool ListFileSizes(const std::string& path, const std::function<bool(std::string_view)>& wanted,
                   const std::function<void(std::string_view name, std::uint64_t size)>& visit) {
  std::wstring pattern = Utf16(path);
  // "D:" alone would name the drive's current folder, so it becomes "D:\*"; "D:\a" becomes
  // "D:\a\*", and an empty path "\*".
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // An empty drive root has not even a "." to match, so this error still means a folder that was
  // read.
  if (find == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name = Utf8(data.cFileName);
    if (!wanted(name)) continue;
    // Widened before the shift, as a DWORD has only 32 bits: high 1 and low 5 give 4294967301.
    visit(name, (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return true;
}

}  // namespace shelvix::platform
