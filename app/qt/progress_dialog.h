#pragma once
// The Start command's progress (kProgressDialogDesign) in the Qt window:
// modal to the application, the form's summary of the walk on its first
// line and the folder being read, shortened in the middle, on the second,
// a moving bar and the cancel button.

#include <QWidget>
#include <string>

class QProgressDialog;

namespace shelvix::app {

class ProgressDialog {
 public:
  explicit ProgressDialog(QWidget* owner);
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  // The texts, shown at once. The command runs inside its handler: the
  // events let through here keep the window painted and the cancel button
  // pressable.
  void Show(const std::string& summary, const std::string& folder);
  bool Cancelled() const;

 private:
  QProgressDialog* dialog_;
};

}  // namespace shelvix::app
