#pragma once
// Pixels at 96 dpi, as the form is designed, and the window's own dpi.

#include <windows.h>

namespace shelvix::app::win32 {

inline constexpr UINT kDesignDpi = 96;

// The dpi of the monitor the window is on; the system's where Windows is
// older than per-monitor awareness.
UINT WindowDpi(HWND window);

inline int Scale(int designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), kDesignDpi);
}

// The edges are scaled, not the width and height: controls that meet in
// the design meet at any dpi, neither overlapping nor apart.
inline RECT ScaleRect(int left, int top, int width, int height, UINT dpi) {
  return {Scale(left, dpi), Scale(top, dpi), Scale(left + width, dpi), Scale(top + height, dpi)};
}

}  // namespace shelvix::app::win32
