#pragma once
// A folder shown in the system's file manager.

#include <string>

namespace shelvix::platform {

// Opens the folder at the native `path` in the file manager, without
// waiting for it: xdg-open on Linux, the shell's "open" on Windows. The
// path goes to it as one argument, never through a shell. False when the
// file manager could not be started.
bool OpenFolderInFileManager(const std::string& path);

}  // namespace shelvix::platform
