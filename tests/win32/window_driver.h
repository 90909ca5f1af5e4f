#pragma once
// The Windows window as the tests drive it: in the test's own thread, with
// synchronous messages, as the user's clicks and keys arrive.

#include <windows.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/win32/main_window.h"
#include "app/win32/window_text.h"

namespace shelvix::test {

// Common controls and COM for the thread, once for the program.
void InitialiseWindowing();

// The page of a tab sheet of the design.
app::Page PageOf(std::string_view sheet);
// Shows the control's tab, then clicks it.
void Press(app::win32::MainWindow& window, std::string_view name);
// Text arriving as typed characters, one message each.
void Type(HWND control, std::wstring_view text);
void KeyDown(HWND control, UINT key);
// Runs `key` with Shift and Ctrl as given, as GetKeyState reports them.
template <typename Action>
void WithModifiers(bool shift, bool control, Action action) {
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE held[256];
  std::copy(std::begin(keys), std::end(keys), std::begin(held));
  held[VK_SHIFT] = shift ? 0x80 : 0;
  held[VK_CONTROL] = control ? 0x80 : 0;
  SetKeyboardState(held);
  action();
  SetKeyboardState(keys);
}

std::string CellText(HWND grid, int row, int column);
// The place of a control in its parent's client area.
RECT PlaceInParent(HWND control);

// What the screen shows where the control stands, once every window of
// the thread has painted what it had to.
std::vector<COLORREF> ShownPixels(HWND control);
// The control painted afresh, with its children: what it should show.
std::vector<COLORREF> RepaintedPixels(HWND control);

// Calls `action` from the message loop of whatever modal loop runs next,
// once, after about `delayMs`.
void OnNextTimer(std::function<void()> action, UINT delayMs = 20);
// Top-level windows of this thread with the class, visible or not.
std::vector<HWND> ThreadWindows(const wchar_t* windowClass);

}  // namespace shelvix::test
