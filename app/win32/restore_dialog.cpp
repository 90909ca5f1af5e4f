#include "app/win32/restore_dialog.h"

#include "app/form_design.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/window_class.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kWidth = kRestoreDialogDesign.width + 2 * kMargin;
constexpr int kHeight = kRestoreDialogDesign.height + kButtonHeight + 3 * kMargin;

}  // namespace

RestoreDialog::RestoreDialog(HWND owner, const std::vector<std::string>& rows, HFONT font, UINT dpi)
    : dialog_(owner) {
  HWND window = dialog_.Open(kClassName, ObjectWindowProc<RestoreDialog>,
                             platform::Utf16(kRestoreDialogDesign.caption).c_str(), kWidth, kHeight,
                             dpi, this);
  list_ = ListBoxControl::Create(window, kListId, font);
  for (const std::string& row : rows) list_.AddRow(row);
  list_.Choose(0);
  HWND restore =
      ButtonControl::Create(window, IDOK, kRestoreDialogDesign.restoreCaption, font).handle();
  SendMessageW(restore, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  HWND cancel =
      ButtonControl::Create(window, IDCANCEL, kRestoreDialogDesign.cancelCaption, font).handle();
  Place(list_.handle(),
        ScaleRect(kMargin, kMargin, kRestoreDialogDesign.width, kRestoreDialogDesign.height, dpi));
  const int buttonsTop = 2 * kMargin + kRestoreDialogDesign.height;
  Place(restore, ScaleRect(kWidth - 2 * (kMargin + kButtonWidth) + kMargin / 2, buttonsTop,
                           kButtonWidth, kButtonHeight, dpi));
  Place(cancel,
        ScaleRect(kWidth - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight, dpi));
  ShowWindow(window, SW_SHOW);
  SetFocus(list_.handle());
}

std::optional<std::size_t> RestoreDialog::Run() {
  dialog_.Run();
  return chosen_;
}

LRESULT RestoreDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const bool chosen = id == IDOK || (id == kListId && HIWORD(wParam) == LBN_DBLCLK);
      if (chosen) chosen_ = list_.Chosen();
      if (chosen || id == IDCANCEL) dialog_.End();
      return 0;
    }
    case WM_CLOSE:
      dialog_.End();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
