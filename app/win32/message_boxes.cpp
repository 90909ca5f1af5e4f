#include "app/win32/message_boxes.h"

#include <commctrl.h>

#include <utility>

#include "app/win32/window_text.h"
#include "formats/message_texts.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

// The message box's text control, as the system makes it.
constexpr int kTextId = 0xFFFF;

// A box on its way: the hook that watches this thread's windows being made
// until the box is among them.
struct BoxInMaking {
  HFONT font;
  HHOOK hook = nullptr;
  bool found = false;
};

thread_local BoxInMaking* boxInMaking = nullptr;

BOOL CALLBACK SetFontOf(HWND child, LPARAM font) {
  SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

struct Growth {
  HWND box;
  int below;  // controls whose top is at or below this line move down
  int by;
};

BOOL CALLBACK MoveDownIfBelow(HWND child, LPARAM data) {
  const auto& growth = *reinterpret_cast<const Growth*>(data);
  if (GetParent(child) != growth.box) return TRUE;
  RECT place;
  GetWindowRect(child, &place);
  MapWindowPoints(nullptr, growth.box, reinterpret_cast<POINT*>(&place), 2);
  if (place.top >= growth.below) {
    SetWindowPos(child, nullptr, place.left, place.top + growth.by, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return TRUE;
}

// The box laid itself out for its own font: its text gets the lines it
// needs in the window's, and what stands below moves down with the frame.
void FitText(HWND box, HFONT font) {
  HWND text = GetDlgItem(box, kTextId);
  if (!text) return;
  RECT place;
  GetWindowRect(text, &place);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
  const std::wstring shown = WindowTextW(text);
  RECT needed = {0, 0, place.right - place.left, 0};
  HDC dc = GetDC(text);
  HGDIOBJ previous = SelectObject(dc, font);
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(text, dc);
  Growth growth{box, static_cast<int>(place.bottom), needed.bottom - (place.bottom - place.top)};
  if (growth.by <= 0) return;
  EnumChildWindows(box, MoveDownIfBelow, reinterpret_cast<LPARAM>(&growth));
  SetWindowPos(text, nullptr, 0, 0, place.right - place.left, needed.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT frame;
  GetWindowRect(box, &frame);
  SetWindowPos(box, nullptr, frame.left, frame.top - growth.by / 2, frame.right - frame.left,
               frame.bottom - frame.top + growth.by, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR font) {
  switch (message) {
    case WM_INITDIALOG: {
      // The box makes its controls and lays them out first.
      const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
      // The buttons say what the program's own texts say, whatever the
      // system's language.
      SetDlgItemTextW(box, IDYES, platform::Utf16(kYesCaption).c_str());
      SetDlgItemTextW(box, IDNO, platform::Utf16(kNoCaption).c_str());
      SetDlgItemTextW(box, IDCANCEL, platform::Utf16(kCancelCaption).c_str());
      EnumChildWindows(box, SetFontOf, static_cast<LPARAM>(font));
      FitText(box, reinterpret_cast<HFONT>(font));
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, BoxProc, 0);
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

LRESULT CALLBACK WatchWindowsMade(int code, WPARAM wParam, LPARAM lParam) {
  BoxInMaking* making = boxInMaking;
  if (code == HCBT_CREATEWND && making && !making->found) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t windowClass[8] = {};
    GetClassNameW(window, windowClass, 8);
    if (lstrcmpW(windowClass, L"#32770") == 0) {
      making->found = true;
      SetWindowSubclass(window, BoxProc, 0, reinterpret_cast<DWORD_PTR>(making->font));
    }
  }
  return CallNextHookEx(making ? making->hook : nullptr, code, wParam, lParam);
}

// The button the user pressed.
int Show(HWND owner, const std::string& text, std::string_view title, UINT style, HFONT font) {
  BoxInMaking making{font};
  making.hook = SetWindowsHookExW(WH_CBT, WatchWindowsMade, nullptr, GetCurrentThreadId());
  BoxInMaking* outer = std::exchange(boxInMaking, &making);
  const int pressed = MessageBoxW(owner, platform::Utf16(text).c_str(),
                                  platform::Utf16(title).c_str(), MB_APPLMODAL | style);
  boxInMaking = outer;
  if (making.hook) UnhookWindowsHookEx(making.hook);
  return pressed;
}

}  // namespace

void ShowNoticeBox(HWND owner, const std::string& text, HFONT font) {
  Show(owner, text, kNoticeTitle, MB_OK, font);
}

void ShowErrorBox(HWND owner, const std::string& text, HFONT font) {
  Show(owner, text, kApplicationTitle, MB_OK | MB_ICONSTOP, font);
}

bool AskYesNoBox(HWND owner, const std::string& text, HFONT font) {
  return Show(owner, text, kNoticeTitle, MB_YESNO | MB_DEFBUTTON2, font) == IDYES;
}

Answer AskYesNoCancelBox(HWND owner, const std::string& text, HFONT font) {
  switch (Show(owner, text, kNoticeTitle, MB_YESNOCANCEL | MB_DEFBUTTON1, font)) {
    case IDYES:
      return Answer::kYes;
    case IDNO:
      return Answer::kNo;
    default:
      return Answer::kCancel;
  }
}

}  // namespace shelvix::app::win32
