/*
 * Builds the modal result dialog on the stack, runs it, and passes what the user does in it to the
 * events object by row number. It decides nothing about a row itself: headings and problems alike
 * are reported, and the receiver sorts them out.
 */
#include "app/qt/check_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/dialog_design.h"
#include "app/form_design.h"
#include "app/qt/qt_text.h"

namespace shelvix::app {

void ShowCheckResultIn(QWidget* owner, const CheckResult& result, CheckResultEvents& events) {
  QDialog dialog(owner);
  dialog.setObjectName("dlgCheck");
  dialog.setWindowTitle(Q(kCheckDialogDesign.caption));
  dialog.setWindowModality(Qt::ApplicationModal);
  auto* summary = new QLabel(Q(result.Summary()), &dialog);
  summary->setObjectName(Q(kCheckSummaryName));
  auto* list = new QListWidget(&dialog);
  list->setObjectName(Q(kCheckListName));
  // Each result row becomes one list item in the same order, headings included, so a list row
  // number can be used directly as the row number the events expect.
  for (const CheckResult::Row& row : result.Rows()) {
    auto* item = new QListWidgetItem(Q(row.text), list);
    if (row.problem) continue;
    // A heading: bold, and not a problem to choose.
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  list->setMinimumSize(kCheckDialogDesign.width, kCheckDialogDesign.height);
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&events](int row) {
    // Qt reports -1 when no row is current, which must not be cast to an unsigned row.
    if (row >= 0) events.RowChosen(static_cast<std::size_t>(row));
  });
  auto* buttons = new QDialogButtonBox(&dialog);
  // Buttons with the action role leave the dialog open, so the user can export and open several
  // folders in one visit; the reject role below is what ends it.
  QPushButton* exportCsv =
      buttons->addButton(Q(kCheckDialogDesign.exportCaption), QDialogButtonBox::ActionRole);
  exportCsv->setObjectName(Q(kCheckExportName));
  QPushButton* openFolder =
      buttons->addButton(Q(kCheckDialogDesign.openFolderCaption), QDialogButtonBox::ActionRole);
  openFolder->setObjectName(Q(kCheckOpenFolderName));
  QPushButton* close =
      buttons->addButton(Q(kCheckDialogDesign.closeCaption), QDialogButtonBox::RejectRole);
  close->setObjectName(Q(kCheckCloseName));
  close->setDefault(true);
  QObject::connect(exportCsv, &QPushButton::clicked, &dialog, [&events] { events.ExportClick(); });
  // Shared by the button and a double click. With no current row it passes none rather than a
  // number.
  const auto openChosen = [list, &events] {
    const int row = list->currentRow();
    events.OpenFolderClick(row < 0 ? std::nullopt
                                   : std::optional<std::size_t>(static_cast<std::size_t>(row)));
  };
  QObject::connect(openFolder, &QPushButton::clicked, &dialog, openChosen);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, openChosen);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(summary);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // Blocks until the dialog is closed, which keeps the references captured by the handlers valid
  // for as long as they can be called.
  dialog.exec();
}

}  // namespace shelvix::app
