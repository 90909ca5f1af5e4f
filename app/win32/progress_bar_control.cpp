/*
 * Makes a marquee progress bar, which shows activity without being given a position.
 */
#include "app/win32/progress_bar_control.h"

#include <commctrl.h>

#include "app/win32/controls.h"

namespace shelvix::app::win32 {
namespace {

constexpr int kMoveMilliseconds = 30;

}  // namespace

ProgressBarControl ProgressBarControl::CreateMoving(HWND parent, HFONT font) {
  HWND bar = CreateChild(parent, PROGRESS_CLASSW, 0, "", PBS_MARQUEE, 0, font);
  // The style alone does not start the motion; this message does.
  SendMessageW(bar, PBM_SETMARQUEE, TRUE, kMoveMilliseconds);
  return ProgressBarControl(bar);
}

}  // namespace shelvix::app::win32
