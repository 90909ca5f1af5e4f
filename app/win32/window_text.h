#pragma once
// A window's text as the program's UTF-8.

#include <windows.h>

#include <string>
#include <string_view>

namespace shelvix::app::win32 {

std::wstring WindowTextW(HWND window);
std::string WindowText(HWND window);
void SetWindowText(HWND window, std::string_view text);

}  // namespace shelvix::app::win32
