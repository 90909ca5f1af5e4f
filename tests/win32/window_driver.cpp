/*
 * Lets a test operate windows of its own thread and read back what they show. Input goes out as
 * sent messages, which are handled before the call returns, while painting and timers depend on
 * messages being dispatched. Pixel reads therefore dispatch waiting paints first, and delayed
 * actions wait in a map shared by OnNextTimer and TimerFired until a message loop delivers their
 * timer.
 */
#include "window_driver.h"

#include <commctrl.h>
#include <objbase.h>

#include <map>
#include <stdexcept>

#include "platform/utf16_win32.h"

namespace shelvix::test {

// The static's initialiser runs once, so repeated calls do nothing more. The COM apartment belongs
// to the thread that made the first call.
void InitialiseWindowing() {
  static const bool done = [] {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES};
    return InitCommonControlsEx(&controls);
  }();
  (void)done;
}

// Relies on page values running without gaps from 0 to tsAbout as the last one.
app::Page PageOf(std::string_view sheet) {
  for (int page = 0; page <= static_cast<int>(app::Page::tsAbout); ++page) {
    if (app::NameOf(static_cast<app::Page>(page)) == sheet) return static_cast<app::Page>(page);
  }
  throw std::invalid_argument("no tab sheet " + std::string(sheet));
}

// The name must exist in the form design, as the lookup result is dereferenced directly. Its sheet
// is brought to the front before the click.
void Press(app::win32::MainWindow& window, std::string_view name) {
  window.SetActivePage(PageOf(app::SheetOf(*app::FindControl(name))));
  HWND target = window.Control(name);
  wchar_t windowClass[16] = {};
  GetClassNameW(target, windowClass, 16);
  if (lstrcmpiW(windowClass, L"Button") == 0) {
    // Returns only after the click's handler has finished. If that handler opens a modal box,
    // whatever answers the box must be scheduled beforehand, for instance with OnNextTimer.
    SendMessageW(target, BM_CLICK, 0, 0);
  } else {
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  }
}

void Type(HWND control, std::wstring_view text) {
  for (wchar_t c : text) SendMessageW(control, WM_CHAR, c, 1);
}

void KeyDown(HWND control, UINT key) {
  SendMessageW(control, WM_KEYDOWN, key, 1);
  // The top two bits mark the key as previously down and now being released; the low 1 is the
  // repeat count.
  SendMessageW(control, WM_KEYUP, key, 0xC0000001);
}

std::string CellText(HWND grid, int row, int column) {
  wchar_t text[512] = {};
  ListView_GetItemText(grid, row, column, text, 512);
  return platform::Utf8(text);
}

RECT PlaceInParent(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

namespace {

// Paints what is waiting to be painted, as the message loop would.
void PaintPending() {
  MSG message;
  // The filter leaves input and timers queued. WM_PAINT keeps coming until the window's update
  // region is validated, so the loop ends once the paint handlers have done that.
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    DispatchMessageW(&message);
  }
}

}  // namespace

std::vector<COLORREF> ShownPixels(HWND control) {
  PaintPending();
  HWND top = GetAncestor(control, GA_ROOT);
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&place), 2);
  const int width = place.right - place.left;
  const int height = place.bottom - place.top;
  HDC screen = GetDC(top);
  HDC copy = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
  // GetDIBits requires that the bitmap not be selected into a device context.
  SelectObject(copy, previous);
  BITMAPINFO format{};
  // The negative height puts the top row first, and 32-bit rows need no padding, so pixel (x, y)
  // is at y * width + x: with width 100, (5, 2) is element 205.
  format.bmiHeader = {sizeof format.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<COLORREF> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  GetDIBits(copy, bitmap, 0, static_cast<UINT>(height), pixels.data(), &format, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(top, screen);
  return pixels;
}

std::vector<COLORREF> RepaintedPixels(HWND control) {
  RedrawWindow(control, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return ShownPixels(control);
}

namespace {

std::map<UINT_PTR, std::function<void()>>& PendingTimers() {
  static std::map<UINT_PTR, std::function<void()>> timers;
  return timers;
}

// Windows timers repeat until killed. The action is taken out of the map before it runs, so it can
// schedule another or pump messages without being run twice.
void CALLBACK TimerFired(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto found = PendingTimers().find(id);
  if (found == PendingTimers().end()) return;
  std::function<void()> action = std::move(found->second);
  PendingTimers().erase(found);
  action();
}

struct Search {
  const wchar_t* windowClass;
  std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  if (lstrcmpW(name, search->windowClass) == 0) search->found.push_back(window);
  return TRUE;
}

}  // namespace

void OnNextTimer(std::function<void()> action, UINT delayMs) {
  // Without a window, SetTimer ignores the id passed and returns a new one, which becomes the map
  // key.
  PendingTimers()[SetTimer(nullptr, 0, delayMs, TimerFired)] = std::move(action);
}

std::vector<HWND> ThreadWindows(const wchar_t* windowClass) {
  Search search{windowClass, {}};
  EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace shelvix::test
