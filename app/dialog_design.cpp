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

}  // namespace

std::span<const ControlDesign> RestoreDialogControls() { return kRestoreControls; }

Size DialogRoom(std::span<const ControlDesign> controls) {
  const Size least = LeastRoom(controls, {}, kDesignDpi);
  return {least.width + kDialogMargin, least.height + kDialogMargin};
}

}  // namespace shelvix::app
