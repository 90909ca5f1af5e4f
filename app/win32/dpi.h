#pragma once
// Pixels at 96 dpi, as the form is designed, and the window's own dpi.

#include <windows.h>

#include "app/form_layout.h"

namespace shelvix::app::win32 {

// The dpi of the monitor the window is on; the system's where Windows is
// older than per-monitor awareness.
UINT WindowDpi(HWND window);

inline int Scale(int designPixels, UINT dpi) {
  return ScaleToDpi(designPixels, static_cast<int>(dpi));
}

inline RECT ScaleRect(int left, int top, int width, int height, UINT dpi) {
  const Rect scaled = ScaledPlace({left, top, width, height}, static_cast<int>(dpi));
  return {scaled.left, scaled.top, scaled.right, scaled.bottom};
}

}  // namespace shelvix::app::win32
