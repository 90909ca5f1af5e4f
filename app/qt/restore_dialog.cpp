/*
 * Builds a modal dialog on the stack, runs it until it is accepted or rejected and turns the
 * list's current row into an index into `rows`. The widgets inside are children of the dialog and
 * go with it.
 */
#include "app/qt/restore_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_design.h"
#include "app/form_design.h"
#include "app/qt/qt_text.h"

namespace shelvix::app {
namespace {}  // namespace

std::optional<std::size_t> ChooseBackupIn(QWidget* owner, const std::vector<std::string>& rows) {
  QDialog dialog(owner);
  dialog.setObjectName("dlgRestore");
  dialog.setWindowTitle(Q(kRestoreDialogDesign.caption));
  dialog.setWindowModality(Qt::ApplicationModal);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(Q(kBackupListName));
  for (const std::string& row : rows) list->addItem(Q(row));
  list->setCurrentRow(0);
  list->setMinimumSize(kRestoreDialogDesign.width, kRestoreDialogDesign.height);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* restore =
      buttons->addButton(Q(kRestoreDialogDesign.restoreCaption), QDialogButtonBox::AcceptRole);
  restore->setObjectName(Q(kRestoreButtonName));
  restore->setDefault(true);
  buttons->addButton(Q(kRestoreDialogDesign.cancelCaption), QDialogButtonBox::RejectRole)
      ->setObjectName(Q(kRestoreCancelName));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The first of the two clicks has already made the row current, so accepting returns it: the
  // third row gives 2.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // With no rows the current row stays -1 and the dialog can still be accepted; the cast would
  // turn that into a huge index.
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return static_cast<std::size_t>(list->currentRow());
}

}  // namespace shelvix::app
