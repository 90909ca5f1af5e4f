#include "app/win32/check_dialog.h"

#include "app/form_design.h"
#include "app/win32/button_control.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/window_class.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr int kMargin = 12;
constexpr int kSummaryHeight = 16;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;
constexpr int kWidth = kCheckDialogDesign.width + 2 * kMargin;
constexpr int kListTop = 2 * kMargin + kSummaryHeight;
constexpr int kButtonsTop = kListTop + kCheckDialogDesign.height + kMargin;
constexpr int kHeight = kButtonsTop + kButtonHeight + kMargin;

}  // namespace

CheckDialog::CheckDialog(HWND owner, const CheckResult& result, CheckResultEvents& events,
                         HFONT font, UINT dpi)
    : events_(events), dialog_(owner) {
  HWND window =
      dialog_.Open(kClassName, ObjectWindowProc<CheckDialog>,
                   platform::Utf16(kCheckDialogDesign.caption).c_str(), kWidth, kHeight, dpi, this);
  HWND summary = CreateChild(window, L"STATIC", -1, result.Summary(), SS_LEFT, 0, font);
  list_ = ListBoxControl::Create(window, kListId, font);
  for (const CheckResult::Row& row : result.Rows()) list_.AddRow(row.text);
  HWND exportCsv =
      ButtonControl::Create(window, kExportId, kCheckDialogDesign.exportCaption, font).handle();
  HWND openFolder =
      ButtonControl::Create(window, kOpenFolderId, kCheckDialogDesign.openFolderCaption, font)
          .handle();
  HWND close =
      ButtonControl::Create(window, IDCANCEL, kCheckDialogDesign.closeCaption, font).handle();
  SendMessageW(close, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  Place(summary, ScaleRect(kMargin, kMargin, kCheckDialogDesign.width, kSummaryHeight, dpi));
  Place(list_.handle(),
        ScaleRect(kMargin, kListTop, kCheckDialogDesign.width, kCheckDialogDesign.height, dpi));
  const HWND buttons[] = {exportCsv, openFolder, close};
  for (int i = 0; i < 3; ++i) {
    const int left = kWidth - (3 - i) * (kButtonWidth + kMargin / 2) - kMargin / 2;
    Place(buttons[i], ScaleRect(left, kButtonsTop, kButtonWidth, kButtonHeight, dpi));
  }
  ShowWindow(window, SW_SHOW);
  SetFocus(list_.handle());
}

void CheckDialog::Run() { dialog_.Run(); }

LRESULT CheckDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kListId && code == LBN_SELCHANGE) {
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
      dialog_.End();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
