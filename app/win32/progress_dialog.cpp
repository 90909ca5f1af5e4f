#include "app/win32/progress_dialog.h"

#include <algorithm>

#include "app/form_design.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/progress_bar_control.h"
#include "app/win32/window_class.h"
#include "app/win32/window_text.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ShelvixProgress";
constexpr int kMargin = 16;
// The folder line's width with the margins, or more when the design asks.
constexpr int kWidth =
    std::max(kProgressDialogDesign.width, kProgressDialogDesign.folderWidth + 2 * kMargin);
constexpr int kHeight = 150;
constexpr int kButtonWidth = 75;

}  // namespace

ProgressDialog::ProgressDialog(HWND owner, HFONT font, UINT dpi) : dialog_(owner) {
  HWND window = dialog_.Open(kClassName, ObjectWindowProc<ProgressDialog>,
                             platform::Utf16(kProgressDialogDesign.caption).c_str(), kWidth,
                             kHeight, dpi, this);
  summary_ = CreateLabel(window, 0, "", font);
  // Shortened in the middle, where a long path has the least to say.
  folder_ = CreateChild(window, L"STATIC", 0, "", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0, font);
  HWND bar = ProgressBarControl::CreateMoving(window, font).handle();
  cancel_ =
      ButtonControl::Create(window, kCancelId, kProgressDialogDesign.cancelCaption, font).handle();
  Place(summary_, ScaleRect(kMargin, 14, kWidth - 2 * kMargin, 16, dpi));
  Place(folder_, ScaleRect(kMargin, 34, kProgressDialogDesign.folderWidth, 16, dpi));
  Place(bar, ScaleRect(kMargin, 62, kWidth - 2 * kMargin, 18, dpi));
  Place(cancel_, ScaleRect(kWidth - kMargin - kButtonWidth, 100, kButtonWidth, 25, dpi));
}

void ProgressDialog::Show(const std::string& summary, const std::string& folder) {
  if (WindowText(summary_) != summary) SetWindowText(summary_, summary);
  SetWindowText(folder_, folder);
  if (IsWindowVisible(handle())) return;
  // Shown with its first texts, and painted at once: the command that
  // shows it lets messages through only between folders.
  ShowWindow(handle(), SW_SHOW);
  SetFocus(cancel_);
  RedrawWindow(handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

LRESULT ProgressDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCancelId) Cancel();
      return 0;
    case WM_CLOSE:
      Cancel();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
