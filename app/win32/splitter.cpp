/*
 * Turns a mouse drag on a child window into positions for its parent. A press stores where the bar
 * was grabbed and takes the capture, and each move under capture calls the callback until the
 * button is released. The bar never moves itself.
 */
#include "app/win32/splitter.h"

#include <windowsx.h>

#include "app/win32/window_class.h"

namespace shelvix::app::win32 {

namespace {
constexpr wchar_t kClassName[] = L"ShelvixSplitter";
}

Splitter::Splitter(HWND parent, int id, std::function<void(int)> moved) : moved_(std::move(moved)) {
  RegisterWindowClass(kClassName, ObjectWindowProc<Splitter>, LoadCursorW(nullptr, IDC_SIZEWE));
  window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), this);
}

Splitter::~Splitter() { DestroyObjectWindow(window_); }

LRESULT Splitter::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      grabbedAt_ = GET_X_LPARAM(lParam);
      SetCapture(window);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) {
        POINT pointer = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(window, GetParent(window), &pointer, 1);
        // Taking off the grab point keeps the bar from jumping to the pointer: grabbed at 3, with
        // the pointer at 203 in the parent, it reports 200.
        moved_(pointer.x - grabbedAt_);
      }
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
