#pragma once
// The shell's folder dialog, owned by `owner`, titled `prompt`, starting at
// the desktop and taking only file-system folders. Empty when cancelled.

#include <windows.h>

#include <string>

namespace shelvix::app::win32 {

std::string PickFolder(HWND owner, const std::string& prompt);

}  // namespace shelvix::app::win32
