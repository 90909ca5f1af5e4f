/*
 * Makes windows whose messages reach a C++ object through GWLP_USERDATA, and takes them down
 * again. CreateDialogWindow registers the class, then hands the object over as the creation
 * parameter, which ObjectWindowProc stores at WM_NCCREATE.
 */
#include "app/win32/window_class.h"

#include "app/win32/dpi.h"

namespace shelvix::app::win32 {

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // A class already found keeps its first registration: a later call's procedure, cursor and icon
  // are ignored.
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
  // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns. With the pointer cleared
  // first they go to DefWindowProcW, so an object in the middle of its own destruction is not
  // called.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  DestroyWindow(window);
}

HWND CreateDialogWindow(HWND owner, const wchar_t* className, WNDPROC procedure,
                        const wchar_t* caption, int width, int height, UINT dpi, void* object) {
  // The program's icon, the owner's, in the caption and the task bar.
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(owner, GCLP_HICON));
  RegisterWindowClass(className, procedure, nullptr, icon);
  RECT frame = {0, 0, Scale(width, dpi), Scale(height, dpi)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
  RECT ownerPlace;
  GetWindowRect(owner, &ownerPlace);
  const int outerWidth = frame.right - frame.left;
  const int outerHeight = frame.bottom - frame.top;
  // Centred on the owner's midpoint: an owner from 100 to 900 and a dialog 300 wide give (100 +
  // 900 - 300) / 2 = 350.
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, className, caption,
                                style, (ownerPlace.left + ownerPlace.right - outerWidth) / 2,
                                (ownerPlace.top + ownerPlace.bottom - outerHeight) / 2, outerWidth,
                                outerHeight, owner, nullptr, GetModuleHandleW(nullptr), object);
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  return window;
}

}  // namespace shelvix::app::win32
