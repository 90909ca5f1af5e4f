#pragma once
// The window's fonts: "宋体" in the GB2312 character set, by character
// height in design pixels, scaled to the window's dpi. A face asked for with
// the default character set falls back to a Latin font on some systems and
// shows boxes for Chinese.

#include <windows.h>

#include <memory>

namespace shelvix::app::win32 {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct FontStyle {
  int height = 12;  // character height at 96 dpi
  bool bold = false;
  bool underline = false;
};

Font MakeFont(FontStyle style, UINT dpi);

// Sends the font to the window and to every window below it.
void SetFontOfTree(HWND window, HFONT font);

}  // namespace shelvix::app::win32
