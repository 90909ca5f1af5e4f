/*
 * Fills one OPENFILENAMEW and shows either the open or the save dialog with it, depending on
 * whether a name is suggested. The strings it points to are locals that live until the dialog has
 * closed.
 */
#include "app/win32/file_dialog.h"

#include <commdlg.h>

#include "app/form_design.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {

std::string PickCsvFile(HWND owner, const std::string& title, const std::string& suggestedName) {
  // The filter: its caption and its pattern, each ended by a NUL, and a NUL
  // after the last.
  std::wstring filter = platform::Utf16(kCsvFilter);
  filter += L'\0';
  filter += L"*.csv";
  filter += L'\0';
  const std::wstring caption = platform::Utf16(title);
  std::wstring file = platform::Utf16(suggestedName);
  // The buffer serves both ways: the suggested name stands at its start, and the chosen path is
  // written over it.
  file.resize(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = caption.c_str();
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  BOOL chosen = FALSE;
  if (suggestedName.empty()) {
    dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    chosen = GetOpenFileNameW(&dialog);
  } else {
    dialog.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    chosen = GetSaveFileNameW(&dialog);
  }
  if (!chosen) return {};
  // Read up to the first NUL; the whole string would bring the padding along.
  return platform::Utf8(file.c_str());
}

}  // namespace shelvix::app::win32
