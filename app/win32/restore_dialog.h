#pragma once
// The restore dialog of kRestoreDialogDesign, its controls RestoreDialogControls
// placed by the form's layout in the window's dpi: a modal window over its owner
// listing a catalog's backups, one a row, with "恢复" (the default button)
// and "取消". The owner is disabled while it is up.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/win32/list_box_control.h"
#include "app/win32/modal_dialog.h"

namespace shelvix::app::win32 {

class RestoreDialog {
 public:
  RestoreDialog(HWND owner, const std::vector<std::string>& rows, HFONT font, UINT dpi);
  RestoreDialog(const RestoreDialog&) = delete;
  RestoreDialog& operator=(const RestoreDialog&) = delete;

  // Runs the dialog's own message loop until a button closes it: the row
  // chosen for "恢复" (Enter, or a double click), none for "取消", Escape or
  // the close box.
  std::optional<std::size_t> Run();

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  static constexpr wchar_t kClassName[] = L"ShelvixRestore";
  static constexpr int kListId = 100;

 private:
  ModalDialog dialog_;
  ListBoxControl list_{nullptr};
  std::optional<std::size_t> chosen_;
};

}  // namespace shelvix::app::win32
