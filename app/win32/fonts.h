#pragma once
// The window's fonts: the design's face in the GB2312 character set, by
// character height in design pixels, scaled to the window's dpi. A face
// asked for with the default character set falls back to a Latin font on
// some systems and shows boxes for Chinese.

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/form_design.h"

namespace shelvix::app::win32 {

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

struct FontStyle {
  int height = kWindowDesign.fontPixelHeight;  // character height at 96 dpi
  bool bold = false;
  bool underline = false;
  bool operator==(const FontStyle&) const = default;
};

Font MakeFont(FontStyle style, UINT dpi);

// The fonts of one dpi, each made once: the window's and those the design
// gives single controls (a link's is underlined).
class FontSet {
 public:
  explicit FontSet(UINT dpi);
  HFONT Window() const { return fonts_.front().second.get(); }
  HFONT For(const ControlDesign& control);

 private:
  UINT dpi_;
  std::vector<std::pair<FontStyle, Font>> fonts_;
};

}  // namespace shelvix::app::win32
