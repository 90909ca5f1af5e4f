#include "app/win32/panel.h"

#include "app/win32/window_class.h"

namespace shelvix::app::win32 {
namespace {

constexpr wchar_t kPanelClass[] = L"ShelvixPanel";

bool IsEdit(HWND window) {
  wchar_t found[16] = {};
  GetClassNameW(window, found, 16);
  return lstrcmpiW(found, L"Edit") == 0;
}

// Passes its controls' notifications and menu requests up to the window,
// naming the control as they came; read-only edits keep the colours of an
// edit.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CONTEXTMENU:
      return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
      if (IsEdit(reinterpret_cast<HWND>(lParam))) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
  }
  return DefWindowProcW(panel, message, wParam, lParam);
}

}  // namespace

HWND CreatePanel(HWND parent, int id, bool visible) {
  RegisterWindowClass(kPanelClass, PanelProc);
  // Created with no size, so it shows nothing until it is placed.
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0),
                         0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace shelvix::app::win32
