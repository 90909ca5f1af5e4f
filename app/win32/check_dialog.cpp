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
    : events_(events), owner_(owner), ownerFocus_(GetFocus()) {
  window_ = CreateDialogWindow(owner, kClassName, ObjectWindowProc<CheckDialog>,
                               platform::Utf16(kCheckDialogDesign.caption).c_str(), kWidth, kHeight,
                               dpi, this);
  HWND summary = CreateChild(window_, L"STATIC", -1, result.Summary(), SS_LEFT, 0, font);
  list_ =
      CreateChild(window_, L"LISTBOX", kListId, "",
                  WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, font);
  for (const CheckResult::Row& row : result.Rows()) {
    SendMessageW(list_, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(platform::Utf16(row.text).c_str()));
  }
  HWND exportCsv =
      ButtonControl::Create(window_, kExportId, kCheckDialogDesign.exportCaption, font).handle();
  HWND openFolder =
      ButtonControl::Create(window_, kOpenFolderId, kCheckDialogDesign.openFolderCaption, font)
          .handle();
  HWND close =
      ButtonControl::Create(window_, IDCANCEL, kCheckDialogDesign.closeCaption, font).handle();
  SendMessageW(close, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  Place(summary, ScaleRect(kMargin, kMargin, kCheckDialogDesign.width, kSummaryHeight, dpi));
  Place(list_,
        ScaleRect(kMargin, kListTop, kCheckDialogDesign.width, kCheckDialogDesign.height, dpi));
  const HWND buttons[] = {exportCsv, openFolder, close};
  for (int i = 0; i < 3; ++i) {
    const int left = kWidth - (3 - i) * (kButtonWidth + kMargin / 2) - kMargin / 2;
    Place(buttons[i], ScaleRect(left, kButtonsTop, kButtonWidth, kButtonHeight, dpi));
  }
  // Modal: the owner takes no input until the dialog is gone.
  EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetFocus(list_);
}

CheckDialog::~CheckDialog() {
  // Enabled first, so that the system activates the owner and no other
  // program's window when the dialog goes.
  EnableWindow(owner_, TRUE);
  DestroyObjectWindow(window_);
  if (ownerFocus_ && IsWindow(ownerFocus_)) SetFocus(ownerFocus_);
}

void CheckDialog::Run() {
  MSG message;
  while (!done_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the outer loop must see it too.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::optional<std::size_t> CheckDialog::ChosenRow() const {
  const LRESULT row = SendMessageW(list_, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return std::nullopt;
  return static_cast<std::size_t>(row);
}

LRESULT CheckDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kListId && code == LBN_SELCHANGE) {
        if (const auto row = ChosenRow()) events_.RowChosen(*row);
      } else if ((id == kListId && code == LBN_DBLCLK) || id == kOpenFolderId) {
        events_.OpenFolderClick(ChosenRow());
      } else if (id == kExportId) {
        events_.ExportClick();
      } else if (id == IDCANCEL) {
        done_ = true;
      }
      return 0;
    }
    case WM_CLOSE:
      done_ = true;
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
