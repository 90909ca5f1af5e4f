/*
 * Holds the owner disabled from Open until the object is destroyed, when the owner gets its focus
 * back. Open must come before Run, whose loop offers each message to the dialog keys before
 * ordinary dispatch. Run returns once End has been called, or when the thread is told to quit.
 */
#include "app/win32/modal_dialog.h"

#include "app/dialog_design.h"
#include "app/win32/window_class.h"

namespace shelvix::app::win32 {

ModalDialog::ModalDialog(HWND owner) : owner_(owner), ownerFocus_(GetFocus()) {}

ModalDialog::~ModalDialog() {
  EnableWindow(owner_, TRUE);
  DestroyObjectWindow(window_);
  // The control may have been destroyed while the dialog was up.
  if (ownerFocus_ && IsWindow(ownerFocus_)) SetFocus(ownerFocus_);
}

std::vector<ControlLayout> ModalDialog::Open(const wchar_t* className, WNDPROC procedure,
                                             const wchar_t* caption,
                                             std::span<const ControlDesign> controls, UINT dpi,
                                             void* object) {
  const Size room = DialogRoom(controls);
  window_ = CreateDialogWindow(owner_, className, procedure, caption, room.width, room.height, dpi,
                               object);
  EnableWindow(owner_, FALSE);
  RECT client;
  GetClientRect(window_, &client);
  return LayOutChildren(controls, {}, {client.right, client.bottom}, static_cast<int>(dpi));
}

void ModalDialog::Run() {
  MSG message;
  while (!done_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // GetMessageW has already removed the WM_QUIT, so it is posted again with its exit code.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (TranslateDialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool ModalDialog::TranslateDialogMessage(MSG& message) {
  return IsDialogMessageW(window_, &message);
}

}  // namespace shelvix::app::win32
