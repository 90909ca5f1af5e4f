#include "app/win32/window_text.h"

#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

std::wstring WindowTextW(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
  // The length is an upper bound when the text is of mixed widths.
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1)));
  return text;
}

std::string WindowText(HWND window) { return platform::Utf8(WindowTextW(window)); }

void SetWindowText(HWND window, std::string_view text) {
  SetWindowTextW(window, platform::Utf16(text).c_str());
}

}  // namespace shelvix::app::win32
