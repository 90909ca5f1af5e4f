#include "app/win32/fonts.h"

#include "app/win32/dpi.h"

namespace shelvix::app::win32 {

Font MakeFont(FontStyle style, UINT dpi) {
  // A negative height asks for the character height, without the leading.
  return Font(CreateFontW(-Scale(style.height, dpi), 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL,
                          FALSE, style.underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          L"宋体"));
}

namespace {

BOOL CALLBACK SetFontOfChild(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

}  // namespace

void SetFontOfTree(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  EnumChildWindows(window, SetFontOfChild, reinterpret_cast<LPARAM>(font));
}

}  // namespace shelvix::app::win32
