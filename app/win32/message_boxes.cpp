#include "app/win32/message_boxes.h"

#include "platform/message_box.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

void Show(HWND owner, const std::string& text, std::string_view title, UINT icon) {
  MessageBoxW(owner, platform::Utf16(text).c_str(), platform::Utf16(title).c_str(),
              MB_OK | MB_APPLMODAL | icon);
}

}  // namespace

void ShowNoticeBox(HWND owner, const std::string& text) { Show(owner, text, kNoticeTitle, 0); }

void ShowErrorBox(HWND owner, const std::string& text) {
  Show(owner, text, kApplicationTitle, MB_ICONSTOP);
}

}  // namespace shelvix::app::win32
