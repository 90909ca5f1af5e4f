#pragma once
// The dialogs' controls, described as the form's are, for the windows that
// place them with the form's layout: each control on the dialog's window
// (an empty parent), its place in pixels at 96 dpi.

#include <span>
#include <string_view>

#include "app/form_design.h"

namespace shelvix::app {

// The room the controls leave between themselves and the dialog's edges.
inline constexpr int kDialogMargin = 12;

// The restore dialog of kRestoreDialogDesign: the list of backups, and
// under it "恢复" and "取消" at the right.
inline constexpr std::string_view kBackupListName = "lstBackups";
inline constexpr std::string_view kRestoreButtonName = "btnRestore";
inline constexpr std::string_view kRestoreCancelName = "btnRestoreCancel";
std::span<const ControlDesign> RestoreDialogControls();

// The check dialog of kCheckDialogDesign: the summary line, under it the
// list of the check's rows, and under that "导出为CSV…", "打开文件夹" and
// "关闭" at the right.
inline constexpr std::string_view kCheckSummaryName = "lblCheckSummary";
inline constexpr std::string_view kCheckListName = "lstCheckRows";
inline constexpr std::string_view kCheckExportName = "btnCheckExport";
inline constexpr std::string_view kCheckOpenFolderName = "btnCheckOpenFolder";
inline constexpr std::string_view kCheckCloseName = "btnCheckClose";
std::span<const ControlDesign> CheckDialogControls();

// The room of a dialog's window inside its frame, at 96 dpi: what its
// controls need and the margin right of and below them.
Size DialogRoom(std::span<const ControlDesign> controls);

}  // namespace shelvix::app
