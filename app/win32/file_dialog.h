#pragma once
// The system's dialogs choosing a CSV file, owned by `owner` and titled
// `title`: one to write, starting with `suggestedName`, or, with no
// suggested name, one to read an existing file. Empty when cancelled.

#include <windows.h>

#include <string>

namespace shelvix::app::win32 {

std::string PickCsvFile(HWND owner, const std::string& title, const std::string& suggestedName);

}  // namespace shelvix::app::win32
