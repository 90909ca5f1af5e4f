#pragma once
// A label that reads as a link: blue, underlined (the font it is given),
// a hand cursor over it. A click reaches its parent as STN_CLICKED.

#include <windows.h>

#include <string_view>

namespace shelvix::app::win32 {

inline constexpr COLORREF kLinkColour = RGB(0, 0, 255);

HWND CreateLinkLabel(HWND parent, int id, std::string_view text, HFONT underlinedFont);

}  // namespace shelvix::app::win32
