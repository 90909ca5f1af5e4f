#pragma once
// The Start command's progress (kProgressDialogDesign): a modal window over
// its owner with the form's summary of the walk, the folder it reads, a
// moving bar and the cancel button, with the owner's icon. The owner is
// disabled while it is up. Pressing "取消", Escape or closing it only records the wish; the
// command asks for it between folders.

#include <windows.h>

#include <string>

#include "app/win32/modal_dialog.h"

namespace shelvix::app::win32 {

class ProgressDialog {
 public:
  ProgressDialog(HWND owner, HFONT font, UINT dpi);
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  // The texts; the first call shows the dialog, painted.
  void Show(const std::string& summary, const std::string& folder);
  bool Cancelled() const { return cancelled_; }
  void Cancel() { cancelled_ = true; }
  // Keyboard for the dialog: Tab, Enter, Escape. True when it took `message`.
  bool TranslateDialogMessage(MSG& message) { return dialog_.TranslateDialogMessage(message); }
  HWND handle() const { return dialog_.handle(); }

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  static constexpr int kCancelId = IDCANCEL;

 private:
  ModalDialog dialog_;
  HWND summary_ = nullptr;
  HWND folder_ = nullptr;
  HWND cancel_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace shelvix::app::win32
