#pragma once
// Child windows of the form: any control with its styles, and the plain
// label. Each is a child of `parent` with the window's font; where it
// stands is set by the caller.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

HWND CreateChild(HWND parent, const wchar_t* windowClass, int id, std::string_view text,
                 DWORD style, DWORD extendedStyle, HFONT font);

HWND CreateLabel(HWND parent, int id, std::string_view caption, HFONT font);

void Place(HWND control, const RECT& place);

}  // namespace shelvix::app::win32
