#pragma once
// The result dialog of kCheckDialogDesign: the check's summary, its rows
// (each kind's heading, then its problems), and the buttons "导出为CSV…",
// "打开文件夹" and "关闭".

#include <QWidget>

#include "app/check_result.h"

namespace shelvix::app {

// Shows the dialog modal to the application until it is closed, reporting
// what the user does in it to `events`.
void ShowCheckResultIn(QWidget* owner, const CheckResult& result, CheckResultEvents& events);

}  // namespace shelvix::app
