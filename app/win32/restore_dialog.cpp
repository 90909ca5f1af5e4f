/*
 * Opens a modal list of rows with its two buttons and gives back the row chosen. The constructor
 * creates, places and fills the controls and shows the window. Run then stays in the dialog's loop
 * while HandleMessage, reached through ObjectWindowProc, stores the choice in chosen_ and ends
 * that loop. chosen_ starts empty and is set only by a choice, so a cancelled dialog gives none.
 */
#include "app/win32/restore_dialog.h"

#include "app/dialog_design.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/window_class.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

// A control that is neither the list nor the restore button gets IDCANCEL, so one added to the
// design would close the dialog with its WM_COMMAND.
int IdOf(const ControlDesign& control) {
  if (control.name == kBackupListName) return RestoreDialog::kListId;
  return control.name == kRestoreButtonName ? IDOK : IDCANCEL;
}

}  // namespace

RestoreDialog::RestoreDialog(HWND owner, const std::vector<std::string>& rows, HFONT font, UINT dpi)
    : dialog_(owner) {
  const auto children = dialog_.Open(kClassName, ObjectWindowProc<RestoreDialog>,
                                     platform::Utf16(kRestoreDialogDesign.caption).c_str(),
                                     RestoreDialogControls(), dpi, this);
  HWND window = dialog_.handle();
  for (const ControlLayout& child : children) {
    const ControlDesign& control = *child.control;
    const int id = IdOf(control);
    HWND handle = nullptr;
    if (control.kind == ControlKind::kListBox) {
      list_ = ListBoxControl::Create(window, id, font);
      handle = list_.handle();
    } else {
      handle = ButtonControl::Create(window, id, control.caption, font).handle();
      if (id == IDOK) SendMessageW(handle, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    Place(handle, {child.place.left, child.place.top, child.place.right, child.place.bottom});
  }
  for (const std::string& row : rows) list_.AddRow(row);
  list_.Choose(0);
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
      // The list box sends WM_COMMAND for other events too, so its id counts only together with
      // LBN_DBLCLK in the high word.
      const bool chosen = id == IDOK || (id == kListId && HIWORD(wParam) == LBN_DBLCLK);
      if (chosen) chosen_ = list_.Chosen();
      if (chosen || id == IDCANCEL) dialog_.End();
      return 0;
    }
    // Answered here because DefWindowProcW would destroy the window itself instead of going
    // through End.
    case WM_CLOSE:
      dialog_.End();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
