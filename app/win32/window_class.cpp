#include "app/win32/window_class.h"

namespace shelvix::app::win32 {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(instance, name, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = icon;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

void DestroyObjectWindow(HWND window) {
  if (!window) return;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

}  // namespace shelvix::app::win32
