/*
 * Finds a window's dpi, asking the window first and the screen's device context second.
 */
#include "app/win32/dpi.h"

namespace shelvix::app::win32 {

UINT WindowDpi(HWND window) {
  // GetDpiForWindow came with Windows 10 1607; the program also runs on 7.
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Looked up at run time, once: linked directly, the function would keep the program from
  // starting on systems without it.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi > 0 ? dpi : kDesignDpi);
}

}  // namespace shelvix::app::win32
