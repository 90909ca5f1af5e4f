#pragma once
// The Start command's walk as the progress dialog shows it.

#include <chrono>
#include <functional>

#include "app/main_form_view.h"
#include "catalog/scan.h"

namespace shelvix::app {

// Passes the walk's reports on to the view's progress dialog: not before the
// walk has run for a moment, so a small collection flashes no dialog, and
// then a few times a second, since redrawing for each of 100,000 folders
// would slow the walk. It is closed when it goes out of scope, also when the
// command ends by an error. The walk also stops once `closing` is set: the
// user closed the window.
class StartProgress : public ScanObserver {
 public:
  using Clock = std::chrono::steady_clock;

  StartProgress(MainFormView& view, const bool& closing,
                std::function<Clock::time_point()> now = Clock::now);
  ~StartProgress() override;
  StartProgress(const StartProgress&) = delete;
  StartProgress& operator=(const StartProgress&) = delete;

  void FolderVisited(const ScanTotals& totals, const std::string& folder) override;
  bool CancelRequested() override;
  // Closes the dialog: the walk is over, and a message may follow.
  void Close();

  static constexpr Clock::duration kDelayBeforeShowing = std::chrono::milliseconds(300);
  static constexpr Clock::duration kInterval = std::chrono::milliseconds(50);

 private:
  // True when the dialog is due to be brought up to date or asked again.
  bool Due();

  MainFormView& view_;
  const bool& closing_;
  std::function<Clock::time_point()> now_;
  Clock::time_point next_;
  bool shown_ = false;
  bool cancelled_ = false;
};

}  // namespace shelvix::app
