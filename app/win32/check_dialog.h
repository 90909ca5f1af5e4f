#pragma once
// The result dialog of kCheckDialogDesign: a modal window over its owner
// with the check's summary, its rows (each kind's heading, then its
// problems) and the buttons "导出为CSV…", "打开文件夹" and "关闭".

#include <windows.h>

#include "app/check_result.h"
#include "app/win32/list_box_control.h"
#include "app/win32/modal_dialog.h"

namespace shelvix::app::win32 {

class CheckDialog {
 public:
  CheckDialog(HWND owner, const CheckResult& result, CheckResultEvents& events, HFONT font,
              UINT dpi);
  CheckDialog(const CheckDialog&) = delete;
  CheckDialog& operator=(const CheckDialog&) = delete;

  // Runs the dialog's own message loop until "关闭", Escape or the close
  // box, reporting the user's choice of a row and the other buttons.
  void Run();

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  static constexpr wchar_t kClassName[] = L"ShelvixCheck";
  static constexpr int kListId = 100;
  static constexpr int kExportId = 101;
  static constexpr int kOpenFolderId = 102;

 private:
  CheckResultEvents& events_;
  ModalDialog dialog_;
  ListBoxControl list_{nullptr};
};

}  // namespace shelvix::app::win32
