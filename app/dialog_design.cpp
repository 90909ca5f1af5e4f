#include "app/dialog_design.h"

#include <algorithm>

#include "app/form_layout.h"

namespace shelvix::app {
namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;

constexpr const RestoreDialogDesign& kRestore = kRestoreDialogDesign;
// The buttons end where the list ends, under it.
constexpr int kButtonsTop = kDialogMargin + kRestore.height + kDialogMargin;
constexpr int kCancelLeft = kDialogMargin + kRestore.width - kButtonWidth;
constexpr int kRestoreLeft = kCancelLeft - kButtonGap - kButtonWidth;

constexpr ControlDesign kRestoreControls[] = {
    {.name = kBackupListName,
     .kind = ControlKind::kListBox,
     .place = {kDialogMargin, kDialogMargin, kRestore.width, kRestore.height}},
    {.name = kRestoreButtonName,
     .kind = ControlKind::kButton,
     .caption = kRestore.restoreCaption,
     .place = {kRestoreLeft, kButtonsTop, kButtonWidth, kButtonHeight}},
    {.name = kRestoreCancelName,
     .kind = ControlKind::kButton,
     .caption = kRestore.cancelCaption,
     .place = {kCancelLeft, kButtonsTop, kButtonWidth, kButtonHeight}},
};

constexpr const CheckDialogDesign& kCheck = kCheckDialogDesign;
constexpr int kSummaryHeight = 16;
constexpr int kCheckButtonWidth = 90;
constexpr int kCheckListTop = kDialogMargin + kSummaryHeight + kDialogMargin;
// The buttons end where the list ends, under it.
constexpr int kCheckButtonsTop = kCheckListTop + kCheck.height + kDialogMargin;
constexpr int kCloseLeft = kDialogMargin + kCheck.width - kCheckButtonWidth;
constexpr int kOpenFolderLeft = kCloseLeft - kButtonGap - kCheckButtonWidth;
constexpr int kExportLeft = kOpenFolderLeft - kButtonGap - kCheckButtonWidth;

constexpr ControlDesign kCheckControls[] = {
    {.name = kCheckSummaryName,
     .kind = ControlKind::kLabel,
     .place = {kDialogMargin, kDialogMargin, kCheck.width, kSummaryHeight}},
    {.name = kCheckListName,
     .kind = ControlKind::kListBox,
     .place = {kDialogMargin, kCheckListTop, kCheck.width, kCheck.height}},
    {.name = kCheckExportName,
     .kind = ControlKind::kButton,
     .caption = kCheck.exportCaption,
     .place = {kExportLeft, kCheckButtonsTop, kCheckButtonWidth, kButtonHeight}},
    {.name = kCheckOpenFolderName,
     .kind = ControlKind::kButton,
     .caption = kCheck.openFolderCaption,
     .place = {kOpenFolderLeft, kCheckButtonsTop, kCheckButtonWidth, kButtonHeight}},
    {.name = kCheckCloseName,
     .kind = ControlKind::kButton,
     .caption = kCheck.closeCaption,
     .place = {kCloseLeft, kCheckButtonsTop, kCheckButtonWidth, kButtonHeight}},
};

constexpr const ProgressDialogDesign& kProgress = kProgressDialogDesign;
// The lines and the bar take the dialog's width, or the folder line's with
// the margins when that is more.
constexpr int kProgressWidth = std::max(kProgress.width - 2 * kDialogMargin, kProgress.folderWidth);
constexpr int kLineGap = 4;
constexpr int kBarHeight = 18;
constexpr int kFolderTop = kDialogMargin + kSummaryHeight + kLineGap;
constexpr int kBarTop = kFolderTop + kSummaryHeight + kDialogMargin;
constexpr int kProgressCancelTop = kBarTop + kBarHeight + kDialogMargin;

constexpr ControlDesign kProgressControls[] = {
    {.name = kProgressSummaryName,
     .kind = ControlKind::kLabel,
     .place = {kDialogMargin, kDialogMargin, kProgressWidth, kSummaryHeight}},
    {.name = kProgressFolderName,
     .kind = ControlKind::kLabel,
     .place = {kDialogMargin, kFolderTop, kProgress.folderWidth, kSummaryHeight}},
    {.name = kProgressBarName,
     .kind = ControlKind::kProgressBar,
     .place = {kDialogMargin, kBarTop, kProgressWidth, kBarHeight}},
    {.name = kProgressCancelName,
     .kind = ControlKind::kButton,
     .caption = kProgress.cancelCaption,
     .place = {kDialogMargin + kProgressWidth - kButtonWidth, kProgressCancelTop, kButtonWidth,
               kButtonHeight}},
};

}  // namespace

std::span<const ControlDesign> RestoreDialogControls() { return kRestoreControls; }

std::span<const ControlDesign> CheckDialogControls() { return kCheckControls; }

std::span<const ControlDesign> ProgressDialogControls() { return kProgressControls; }

Size DialogRoom(std::span<const ControlDesign> controls) {
  const Size least = LeastRoom(controls, {}, kDesignDpi);
  return {least.width + kDialogMargin, least.height + kDialogMargin};
}

}  // namespace shelvix::app
