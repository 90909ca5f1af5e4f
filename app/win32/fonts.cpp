/*
 * Makes fonts from a style and a dpi and keeps them for reuse. The constructor stores the plain
 * window style first, where Window() expects it; later requests search the list before making a
 * font.
 */
#include "app/win32/fonts.h"

#include "app/win32/dpi.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

Font MakeFont(FontStyle style, UINT dpi) {
  static const std::wstring face = platform::Utf16(kWindowDesign.fontFamily);
  // A negative height asks for the character height, without the leading.
  return Font(CreateFontW(-Scale(style.height, dpi), 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL,
                          FALSE, style.underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          face.c_str()));
}

FontSet::FontSet(UINT dpi) : dpi_(dpi) { fonts_.emplace_back(FontStyle{}, MakeFont({}, dpi)); }

HFONT FontSet::For(const ControlDesign& control) {
  FontStyle style;
  if (control.font.pixelHeight) style.height = control.font.pixelHeight;
  style.bold = control.font.bold;
  style.underline = control.kind == ControlKind::kLink;
  for (const auto& [made, font] : fonts_) {
    if (made == style) return font.get();
  }
  // The list may grow later without harm to handles given out: its entries move, the fonts they
  // own do not.
  return fonts_.emplace_back(style, MakeFont(style, dpi_)).second.get();
}

}  // namespace shelvix::app::win32
