// Windows: error codes are Win32 error codes; FormatMessageW gives their text
// in the user's language.

#include <windows.h>

#include "platform/error.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {

std::string SystemErrorText(int code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // A code without a text leaves the part after the path empty.
  if (length == 0 || text == nullptr) return {};
  std::string message = Utf8(std::wstring_view(text, length));
  ::LocalFree(text);
  return TrimSystemText(std::move(message));
}

}  // namespace shelvix::platform
