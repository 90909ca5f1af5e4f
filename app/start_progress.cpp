/*
 * Thins out a walk's reports by one deadline, next_, which drawing the progress and polling for a
 * cancel share. A cancel, once seen, stays set.
 */
#include "app/start_progress.h"

#include "app/form_texts.h"

namespace shelvix::app {

StartProgress::StartProgress(MainFormView& view, const bool& closing,
                             std::function<Clock::time_point()> now)
    : view_(view), closing_(closing), now_(std::move(now)), next_(now_() + kDelayBeforeShowing) {}

StartProgress::~StartProgress() { Close(); }

void StartProgress::Close() {
  if (shown_) view_.CloseProgress();
  shown_ = false;
}

bool StartProgress::Due() {
  const Clock::time_point now = now_();
  if (now < next_) return false;
  // Counted from now and not from the missed deadline, so a slow folder causes no burst: due at
  // 300 ms but reached at 420, the next is 470.
  next_ = now + kInterval;
  return true;
}

void StartProgress::FolderVisited(const ScanTotals& totals, const std::string& folder) {
  if (!Due()) return;
  view_.ShowProgress(ProgressSummary(totals), folder);
  shown_ = true;
  // Asked here too: the cancel check below only looks when it is due.
  cancelled_ = cancelled_ || view_.ProgressCancelled();
}

bool StartProgress::CancelRequested() {
  // shown_ is tested before Due, which would otherwise push the deadline back before the dialog
  // first appears.
  if (!cancelled_ && shown_ && Due()) cancelled_ = view_.ProgressCancelled();
  return cancelled_ || closing_;
}

}  // namespace shelvix::app
