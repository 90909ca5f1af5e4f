#pragma once
// The result dialog of kCheckDialogDesign: a modal window over its owner
// with the check's summary, its rows (each kind's heading, then its
// problems) and the buttons "导出为CSV…", "打开文件夹" and "关闭". The owner
// is disabled while it is up.

#include <windows.h>

#include "app/check_result.h"

namespace shelvix::app::win32 {

class CheckDialog {
 public:
  CheckDialog(HWND owner, const CheckResult& result, CheckResultEvents& events, HFONT font,
              UINT dpi);
  ~CheckDialog();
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
  std::optional<std::size_t> ChosenRow() const;

  CheckResultEvents& events_;
  HWND owner_;
  HWND ownerFocus_;  // the owner's control that had the focus, which gets it back
  HWND window_ = nullptr;
  HWND list_ = nullptr;
  bool done_ = false;
};

}  // namespace shelvix::app::win32
