/*
 * Keeps a QProgressDialog on screen from construction until it is cancelled or destroyed. Show()
 * runs the pending events, among them a press of the cancel button, and Cancelled() reads the flag
 * such a press left.
 */
#include "app/qt/progress_dialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "app/form_design.h"
#include "app/qt/qt_text.h"

namespace shelvix::app {

ProgressDialog::ProgressDialog(QWidget* owner) : dialog_(new QProgressDialog(owner)) {
  dialog_->setObjectName("dlgProgress");
  dialog_->setWindowTitle(Q(kProgressDialogDesign.caption));
  dialog_->setCancelButtonText(Q(kProgressDialogDesign.cancelCaption));
  dialog_->setRange(0, 0);  // how many folders there are is not known
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setMinimumWidth(kProgressDialogDesign.width);
  // Both off, since a reset of the dialog would clear the flag that Cancelled() reads.
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->show();
}

// The dialog is also a child of `owner`, which must outlive this object.
ProgressDialog::~ProgressDialog() { delete dialog_; }

void ProgressDialog::Show(const std::string& summary, const std::string& folder) {
  const QString shownFolder = dialog_->fontMetrics().elidedText(Q(folder), Qt::ElideMiddle,
                                                                kProgressDialogDesign.folderWidth);
  dialog_->setLabelText(Q(summary) + '\n' + shownFolder);
  QCoreApplication::processEvents();
}

bool ProgressDialog::Cancelled() const { return dialog_->wasCanceled(); }

}  // namespace shelvix::app
