/*
 * Makes a static control look and act like a link by subclassing it. LinkProc answers the cursor
 * and paint messages itself and passes the rest on; Paint takes text and font from the control
 * each time, so a changed text or a font sent with WM_SETFONT shows at the next paint.
 */
#include "app/win32/link_label.h"

#include <commctrl.h>

#include <string>

#include "app/win32/controls.h"
#include "app/win32/window_text.h"

namespace shelvix::app::win32 {
namespace {

void Paint(HWND label) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(label, &paint);
  RECT client;
  GetClientRect(label, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font);
  SetTextColor(dc, kLinkColour);
  SetBkMode(dc, TRANSPARENT);
  const std::wstring text = WindowTextW(label);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // The font belongs to someone else; it only has to leave the dc before painting ends.
  SelectObject(dc, previous);
  EndPaint(label, &paint);
}

LRESULT CALLBACK LinkProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_PAINT:
      Paint(label);
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(label, LinkProc, 0);
      break;
  }
  return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

HWND CreateLinkLabel(HWND parent, int id, std::string_view text, HFONT underlinedFont) {
  // Without SS_NOTIFY a static control lets the mouse through to its parent, and neither the click
  // nor the hand cursor would work.
  HWND label = CreateChild(parent, L"STATIC", id, text, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0,
                           underlinedFont);
  SetWindowSubclass(label, LinkProc, 0, 0);
  return label;
}

}  // namespace shelvix::app::win32
