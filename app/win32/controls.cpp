/*
 * Creates child controls and positions them. They start visible but with no size, so nothing shows
 * until Place gives them a rectangle.
 */
#include "app/win32/controls.h"

#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

HWND CreateChild(HWND parent, const wchar_t* windowClass, int id, std::string_view text,
                 DWORD style, DWORD extendedStyle, HFONT font) {
  HWND child = CreateWindowExW(extendedStyle, windowClass, platform::Utf16(text).c_str(),
                               WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

HWND CreateLabel(HWND parent, int id, std::string_view caption, HFONT font) {
  // SS_NOPREFIX shows an "&" in the caption as it is instead of underlining the next letter.
  return CreateChild(parent, L"STATIC", id, caption, SS_LEFT | SS_NOPREFIX, 0, font);
}

void Place(HWND control, const RECT& place) {
  // MoveWindow wants a size, not corners: left 10 and right 110 make a width of 100.
  MoveWindow(control, place.left, place.top, place.right - place.left, place.bottom - place.top,
             TRUE);
}

}  // namespace shelvix::app::win32
