// shelvix.exe: the window on Windows.

#include <windows.h>
// Need the types of windows.h.
#include <commctrl.h>
#include <objbase.h>

#include "app/win32/main_window.h"
#include "reader/reader_installation.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  // The folder dialog is a COM object of the window's thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const INITCOMMONCONTROLSEX controls = {sizeof controls,
                                         ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);

  shelvix::app::win32::MainWindow window(shelvix::GetReaderPath);
  window.destroyed = [] { PostQuitMessage(0); };
  ShowWindow(window.handle(), showCommand);
  UpdateWindow(window.handle());

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.TranslateKeyboard(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  CoUninitialize();
  return static_cast<int>(message.wParam);
}
