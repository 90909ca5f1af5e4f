#pragma once
// The message boxes of the Qt window (app/message_boxes.h), modal to the
// whole application, over `owner`.

#include <QWidget>
#include <string>

#include "app/message_boxes.h"

namespace shelvix::app {

// "提示", OK, no icon.
void ShowNoticeBox(QWidget* owner, const std::string& text);
// The application title, the stop icon, OK.
void ShowErrorBox(QWidget* owner, const std::string& text);
// "提示", "是" and "否" with "否" the default; true for "是".
bool AskYesNoBox(QWidget* owner, const std::string& text);
// "提示", "是" (the default), "否" and "取消" (also Esc).
Answer AskYesNoCancelBox(QWidget* owner, const std::string& text);

}  // namespace shelvix::app
