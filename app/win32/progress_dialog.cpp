/*
 * Builds the progress window from its design and keeps its texts current while a command works.
 * The constructor leaves it hidden, the first Show reveals it, and later calls change only texts.
 * It runs no loop here, so the caller has to pump messages for the cancel button to respond.
 * HandleMessage turns cancel and close requests into the flag that Cancelled reports.
 */
#include "app/win32/progress_dialog.h"

#include "app/dialog_design.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/progress_bar_control.h"
#include "app/win32/window_class.h"
#include "app/win32/window_text.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ShelvixProgress";

}  // namespace

ProgressDialog::ProgressDialog(HWND owner, HFONT font, UINT dpi) : dialog_(owner) {
  const auto children = dialog_.Open(kClassName, ObjectWindowProc<ProgressDialog>,
                                     platform::Utf16(kProgressDialogDesign.caption).c_str(),
                                     ProgressDialogControls(), dpi, this);
  HWND window = dialog_.handle();
  for (const ControlLayout& child : children) {
    const ControlDesign& control = *child.control;
    HWND handle = nullptr;
    if (control.name == kProgressSummaryName) {
      handle = summary_ = CreateLabel(window, 0, "", font);
    } else if (control.name == kProgressFolderName) {
      // Shortened in the middle, where a long path has the least to say.
      handle = folder_ =
          CreateChild(window, L"STATIC", 0, "", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0, font);
    } else if (control.kind == ControlKind::kProgressBar) {
      handle = ProgressBarControl::CreateMoving(window, font).handle();
    } else {
      // Whatever the tests above leave over becomes the cancel button. Its identifier is IDCANCEL,
      // which the dialog keys also send for Escape.
      handle = cancel_ = ButtonControl::Create(window, kCancelId, control.caption, font).handle();
    }
    Place(handle, {child.place.left, child.place.top, child.place.right, child.place.bottom});
  }
}

void ProgressDialog::Show(const std::string& summary, const std::string& folder) {
  // The summary is set only when it differs, which spares a repaint when just the folder has
  // changed.
  if (WindowText(summary_) != summary) SetWindowText(summary_, summary);
  SetWindowText(folder_, folder);
  // Later calls stop here, so they do not take the focus again.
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
      // Returning without DefWindowProcW keeps the window alive, since the default for WM_CLOSE
      // would destroy it.
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
