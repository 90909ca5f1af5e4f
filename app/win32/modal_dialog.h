#pragma once
// What every dialog of the window shares: its own window over the owner
// (CreateDialogWindow), the owner disabled while it is up, the focus given
// back to the owner's control that had it, and a message loop of its own
// for the dialogs that wait for the user.

#include <windows.h>

#include <span>
#include <vector>

#include "app/form_layout.h"

namespace shelvix::app::win32 {

class ModalDialog {
 public:
  // Remembers where the owner's focus is.
  explicit ModalDialog(HWND owner);
  // The owner enabled first, so that the system activates it and no other
  // program's window when the dialog goes; then the focus goes back where
  // it was, so the keys the user presses next go where they went before.
  ~ModalDialog();
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Makes the dialog's window, as large as DialogRoom asks for `controls`
  // at `dpi`, handing its messages to `object`, and disables the owner. Not
  // yet shown. Answers the controls' places in it, for the dialog to make
  // them in that order, which is their tab order.
  std::vector<ControlLayout> Open(const wchar_t* className, WNDPROC procedure,
                                  const wchar_t* caption, std::span<const ControlDesign> controls,
                                  UINT dpi, void* object);
  HWND handle() const { return window_; }

  // The dialog's own loop, with its keys (Tab, Enter, Escape), until End;
  // a WM_QUIT ends it too and is passed on to the program's loop.
  void Run();
  void End() { done_ = true; }
  // The dialog's keys for a loop that is not its own. True when taken.
  bool TranslateDialogMessage(MSG& message);

 private:
  HWND owner_;
  HWND ownerFocus_;
  HWND window_ = nullptr;
  bool done_ = false;
};

}  // namespace shelvix::app::win32
