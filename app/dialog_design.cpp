/*
 * Describes the controls of two dialogs as constant tables, worked out from each dialog's list
 * size, the margin and the button sizes. Each row of buttons is computed from the right: the last
 * one ends at the list's right edge and the others step left from it, so a wider list moves them
 * all. The form's layout code reads such tables, and DialogRoom uses it to measure the window they
 * need.
 */
#include "app/dialog_design.h"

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
// With a list 320 wide, 取消 starts at 12 + 320 - 75 = 257 and this button at 257 - 6 - 75 = 176.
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
// For a list 560 wide the three start at 482, 386 and 290, from right to left.
constexpr int kExportLeft = kOpenFolderLeft - kButtonGap - kCheckButtonWidth;

// The summary has no caption here, as its text depends on the check.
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

}  // namespace

std::span<const ControlDesign> RestoreDialogControls() { return kRestoreControls; }

std::span<const ControlDesign> CheckDialogControls() { return kCheckControls; }

// The places already hold the left and top margins. The restore dialog's controls reach 332 by
// 209, so its window needs 344 by 221.
Size DialogRoom(std::span<const ControlDesign> controls) {
  const Size least = LeastRoom(controls, {}, kDesignDpi);
  return {least.width + kDialogMargin, least.height + kDialogMargin};
}

}  // namespace shelvix::app
