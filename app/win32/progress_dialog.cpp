#include "app/win32/progress_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "app/form_design.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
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

ProgressDialog::ProgressDialog(HWND owner, HFONT font, UINT dpi) : owner_(owner) {
  window_ = CreateDialogWindow(owner, kClassName, ObjectWindowProc<ProgressDialog>,
                               platform::Utf16(kProgressDialogDesign.caption).c_str(), kWidth,
                               kHeight, dpi, this);
  summary_ = CreateLabel(window_, 0, "", font);
  // Shortened in the middle, where a long path has the least to say.
  folder_ =
      CreateChild(window_, L"STATIC", 0, "", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0, font);
  HWND bar = CreateChild(window_, PROGRESS_CLASSW, 0, "", PBS_MARQUEE, 0, font);
  SendMessageW(bar, PBM_SETMARQUEE, TRUE, 30);
  cancel_ =
      ButtonControl::Create(window_, kCancelId, kProgressDialogDesign.cancelCaption, font).handle();
  Place(summary_, ScaleRect(kMargin, 14, kWidth - 2 * kMargin, 16, dpi));
  Place(folder_, ScaleRect(kMargin, 34, kProgressDialogDesign.folderWidth, 16, dpi));
  Place(bar, ScaleRect(kMargin, 62, kWidth - 2 * kMargin, 18, dpi));
  Place(cancel_, ScaleRect(kWidth - kMargin - kButtonWidth, 100, kButtonWidth, 25, dpi));
  // Modal: the owner takes no input until the dialog is gone.
  EnableWindow(owner_, FALSE);
}

ProgressDialog::~ProgressDialog() {
  // Enabled first, so that the system activates the owner and no other
  // program's window when the dialog goes.
  EnableWindow(owner_, TRUE);
  DestroyObjectWindow(window_);
}

void ProgressDialog::Show(const std::string& summary, const std::string& folder) {
  if (WindowText(summary_) != summary) SetWindowText(summary_, summary);
  SetWindowText(folder_, folder);
  if (IsWindowVisible(window_)) return;
  // Shown with its first texts, and painted at once: the command that
  // shows it lets messages through only between folders.
  ShowWindow(window_, SW_SHOW);
  SetFocus(cancel_);
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool ProgressDialog::TranslateDialogMessage(MSG& message) {
  return IsDialogMessageW(window_, &message);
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
