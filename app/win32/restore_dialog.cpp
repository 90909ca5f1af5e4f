/*
 * Shows rows in a modal window and returns the index of the one picked. The constructor builds the
 * controls, disables the owner and shows the window. Run then pumps messages, and HandleMessage,
 * reached from inside that loop, records the choice and sets the flag that ends it. The owner
 * stays disabled after Run returns, until the destructor enables it.
 */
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
// Three margins: above the list, between list and buttons, and below the buttons, so the list's
// height plus 61.
constexpr int kHeight = kRestoreDialogDesign.height + kButtonHeight + 3 * kMargin;

}  // namespace

// The focus is read before the window exists, since showing the dialog moves it; it may be null,
// which the destructor checks.
RestoreDialog::RestoreDialog(HWND owner, const std::vector<std::string>& rows, HFONT font, UINT dpi)
    : owner_(owner), ownerFocus_(GetFocus()) {
  window_ = CreateDialogWindow(owner, kClassName, ObjectWindowProc<RestoreDialog>,
                               platform::Utf16(kRestoreDialogDesign.caption).c_str(), kWidth,
                               kHeight, dpi, this);
  list_ =
      CreateChild(window_, L"LISTBOX", kListId, "",
                  WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, font);
  // The list has no sorting style, so a row's index in the list is its index in `rows`.
  for (const std::string& row : rows) {
    SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(platform::Utf16(row).c_str()));
  }
  // With the first row selected, Enter at once picks row 0; an empty list stays without a
  // selection.
  SendMessageW(list_, LB_SETCURSEL, 0, 0);
  HWND restore =
      ButtonControl::Create(window_, IDOK, kRestoreDialogDesign.restoreCaption, font).handle();
  SendMessageW(restore, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  HWND cancel =
      ButtonControl::Create(window_, IDCANCEL, kRestoreDialogDesign.cancelCaption, font).handle();
  Place(list_,
        ScaleRect(kMargin, kMargin, kRestoreDialogDesign.width, kRestoreDialogDesign.height, dpi));
  const int buttonsTop = 2 * kMargin + kRestoreDialogDesign.height;
  // The left edge is kWidth - 168 and the right one kWidth - 93; the cancel button starts at
  // kWidth - 87, which leaves a gap of 6.
  Place(restore, ScaleRect(kWidth - 2 * (kMargin + kButtonWidth) + kMargin / 2, buttonsTop,
                           kButtonWidth, kButtonHeight, dpi));
  Place(cancel,
        ScaleRect(kWidth - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight, dpi));
  // Modal: the owner takes no input until the dialog is gone.
  EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetFocus(list_);
}

RestoreDialog::~RestoreDialog() {
  // Enabled first, so that the system activates the owner and no other
  // program's window when the dialog goes.
  EnableWindow(owner_, TRUE);
  DestroyObjectWindow(window_);
  // As a system dialog gives it back: the keys the user presses next go
  // where they went before.
  if (ownerFocus_ && IsWindow(ownerFocus_)) SetFocus(ownerFocus_);
}

std::optional<std::size_t> RestoreDialog::Run() {
  MSG message;
  while (!done_) {
    // No window filter: the thread's other windows must still get their messages, such as paints,
    // while the dialog is up.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the outer loop must see it too.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // Escape becomes a WM_COMMAND with IDCANCEL here, so HandleMessage needs no key handling.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return chosen_;
}

LRESULT RestoreDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const bool chosen = id == IDOK || (id == kListId && HIWORD(wParam) == LBN_DBLCLK);
      if (chosen) {
        const LRESULT row = SendMessageW(list_, LB_GETCURSEL, 0, 0);
        // Without a selection the dialog still closes, and Run returns none.
        if (row != LB_ERR) chosen_ = static_cast<std::size_t>(row);
      }
      if (chosen || id == IDCANCEL) done_ = true;
      return 0;
    }
    case WM_CLOSE:
      // Not passed on, as the default handling would destroy the window here; the destructor does
      // that.
      done_ = true;
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace shelvix::app::win32
