#pragma once
// The message boxes of the program, owned by the main window, which is
// disabled while they are up: nothing else of the program can be used.
// They are the system's boxes with their text and button in `font`, the
// window's: in the system's message font Chinese may show as boxes.

#include <windows.h>

#include <string>

#include "app/message_boxes.h"

namespace shelvix::app::win32 {

// "提示", OK, no icon.
void ShowNoticeBox(HWND owner, const std::string& text, HFONT font);
// The application title, the stop icon, OK.
void ShowErrorBox(HWND owner, const std::string& text, HFONT font);
// "提示", "是" and "否" with "否" the default, no icon; true for "是".
bool AskYesNoBox(HWND owner, const std::string& text, HFONT font);
// "提示", "是", "否" and "取消" with "是" the default, no icon.
Answer AskYesNoCancelBox(HWND owner, const std::string& text, HFONT font);

}  // namespace shelvix::app::win32
