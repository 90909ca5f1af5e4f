/*
 * Builds the check result's window from its design table and reports what the user does there. The
 * constructor creates, fills and shows the controls, then Run() hands over to the modal loop.
 * HandleMessage() passes list and button commands to the events object, while closing goes to
 * End().
 */
#include "app/win32/check_dialog.h"

#include <span>

#include "app/dialog_design.h"
#include "app/form_layout.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/window_class.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

// A name that matches none of the three gets IDCANCEL, so its button closes the dialog.
int IdOf(const ControlDesign& control) {
  if (control.name == kCheckListName) return CheckDialog::kListId;
  if (control.name == kCheckExportName) return CheckDialog::kExportId;
  return control.name == kCheckOpenFolderName ? CheckDialog::kOpenFolderId : IDCANCEL;
}

}  // namespace

CheckDialog::CheckDialog(HWND owner, const CheckResult& result, CheckResultEvents& events,
                         HFONT font, UINT dpi)
    : events_(events), dialog_(owner) {
  const std::span<const ControlDesign> design = CheckDialogControls();
  const Size room = DialogRoom(design);
  HWND window = dialog_.Open(kClassName, ObjectWindowProc<CheckDialog>,
                             platform::Utf16(kCheckDialogDesign.caption).c_str(), room.width,
                             room.height, dpi, this);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height to lay out
  // in.
  RECT client;
  GetClientRect(window, &client);
  for (const ControlLayout& child :
       LayOutChildren(design, {}, {client.right, client.bottom}, static_cast<int>(dpi))) {
    const ControlDesign& control = *child.control;
    HWND handle = nullptr;
    if (control.kind == ControlKind::kLabel) {
      handle = CreateChild(window, L"STATIC", -1, result.Summary(), SS_LEFT, 0, font);
    } else if (control.kind == ControlKind::kListBox) {
      list_ = ListBoxControl::Create(window, kListId, font);
      handle = list_.handle();
    } else {
      const int id = IdOf(control);
      handle = ButtonControl::Create(window, id, control.caption, font).handle();
      // Created as a plain button, it takes the default button's frame here.
      if (id == IDCANCEL) SendMessageW(handle, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    Place(handle, {child.place.left, child.place.top, child.place.right, child.place.bottom});
  }
  for (const CheckResult::Row& row : result.Rows()) list_.AddRow(row.text);
  ShowWindow(window, SW_SHOW);
  // Comes after showing, because activation puts the focus on the dialog window itself.
  SetFocus(list_.handle());
}

void CheckDialog::Run() { dialog_.Run(); }

LRESULT CheckDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kListId && code == LBN_SELCHANGE) {
        // Without a chosen row nothing is reported, whereas the folder command below passes the
        // empty choice on.
        if (const auto row = list_.Chosen()) events_.RowChosen(*row);
      } else if ((id == kListId && code == LBN_DBLCLK) || id == kOpenFolderId) {
        events_.OpenFolderClick(list_.Chosen());
      } else if (id == kExportId) {
        events_.ExportClick();
      } else if (id == IDCANCEL) {
        dialog_.End();
      }
      return 0;
    }
    case WM_CLOSE:
      // DefWindowProcW would destroy the window at once; this way it ends as the closing button
      // does.
      dialog_.End();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
