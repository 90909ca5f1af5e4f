// Windows: the shell's "open" of the folder, which Explorer shows.

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "platform/open_folder.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {

bool OpenFolderInFileManager(const std::string& path) {
  const HINSTANCE result =
      ::ShellExecuteW(nullptr, L"open", Utf16(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // The shell's old convention: a value above 32 is success.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace shelvix::platform
