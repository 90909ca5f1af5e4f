#pragma once
// Window classes whose windows hand their messages to a C++ object: the
// object is the creation parameter of CreateWindowExW and answers
// `LRESULT HandleMessage(HWND, UINT, WPARAM, LPARAM)`.

#include <windows.h>

namespace shelvix::app::win32 {

// Registers the class unless it is registered already.
void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor = nullptr,
                         HICON icon = nullptr);

template <typename Object>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // None before WM_NCCREATE and once the object let go of its window.
  auto* object = reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return object ? object->HandleMessage(window, message, wParam, lParam)
                : DefWindowProcW(window, message, wParam, lParam);
}

// Detaches the window from its object and destroys it.
void DestroyObjectWindow(HWND window);

// A dialog's own window of the class `className` (registered here with
// `procedure` and the owner's icon), handing its messages to `object`: a
// caption and a close box, a client area of `width` × `height`
// at 96 dpi scaled to `dpi`, centred over `owner`. Not yet shown.
HWND CreateDialogWindow(HWND owner, const wchar_t* className, WNDPROC procedure,
                        const wchar_t* caption, int width, int height, UINT dpi, void* object);

}  // namespace shelvix::app::win32
