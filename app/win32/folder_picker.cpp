/*
 * Asks for a folder with the newer shell dialog and falls back to the older one only if the newer
 * cannot be created. PickWithFileDialog keeps two outcomes apart: nullopt means no dialog was
 * available, an empty string means it gave no folder.
 */
#include "app/win32/folder_picker.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <optional>

#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

// Releases a COM pointer at the end of its scope, which covers the early returns. Its address
// operator yields the inner pointer's, for calls that fill it in. It must not be copied, as both
// copies would release the same reference.
template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer) pointer->Release();
  }
  Interface** operator&() { return &pointer; }
  Interface* operator->() const { return pointer; }
};

// The Vista dialog; none when the system has no IFileDialog.
std::optional<std::string> PickWithFileDialog(HWND owner, const std::wstring& title) {
  Released<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog)))) {
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Added to the options already set, so the dialog's defaults stay.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(title.c_str());
  Released<IShellItem> desktop;
  if (SUCCEEDED(SHGetKnownFolderItem(FOLDERID_Desktop, KF_FLAG_DEFAULT, nullptr, IID_IShellItem,
                                     reinterpret_cast<void**>(&desktop)))) {
    dialog->SetFolder(desktop.pointer);
  }
  if (FAILED(dialog->Show(owner))) return std::string();  // cancelled
  Released<IShellItem> chosen;
  if (FAILED(dialog->GetResult(&chosen))) return std::string();
  wchar_t* path = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::string();
  std::string folder = platform::Utf8(path);
  // The shell allocated the path; it is freed here once converted.
  CoTaskMemFree(path);
  return folder;
}

std::string PickWithBrowseDialog(HWND owner, const std::wstring& title) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
  if (!item) return {};
  wchar_t path[MAX_PATH] = {};
  const bool found = SHGetPathFromIDListW(item, path);
  CoTaskMemFree(item);
  return found ? platform::Utf8(path) : std::string();
}

}  // namespace

std::string PickFolder(HWND owner, const std::string& prompt) {
  const std::wstring title = platform::Utf16(prompt);
  // A cancelled dialog returns an empty string, which still counts as a value, so no second dialog
  // opens after it.
  if (std::optional<std::string> folder = PickWithFileDialog(owner, title)) return *folder;
  return PickWithBrowseDialog(owner, title);
}

}  // namespace shelvix::app::win32
