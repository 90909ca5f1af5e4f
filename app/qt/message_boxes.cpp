#include "app/qt/message_boxes.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <utility>

#include "app/qt/qt_text.h"
#include "formats/message_texts.h"

namespace shelvix::app {
namespace {

// A message box at least as wide as its title needs in a window manager's
// title bar, beside the bar's icon and buttons; Qt's own allowance leaves
// room for so little that "提示" is cut to "···".
void MakeRoomForTitle(QMessageBox& box) {
  constexpr int kTitleBarControls = 160;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarControls;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

void Show(QWidget* owner, QMessageBox::Icon icon, std::string_view title, const std::string& text) {
  QMessageBox box(icon, Q(title), Q(text), QMessageBox::Ok, owner);
  box.setWindowModality(Qt::ApplicationModal);
  MakeRoomForTitle(box);
  box.exec();
}

// A question titled "提示" without an icon, its buttons captioned with the
// program's own texts; the button pressed.
QMessageBox::StandardButton Ask(QWidget* owner, const std::string& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                QMessageBox::StandardButton escapeButton) {
  QMessageBox box(QMessageBox::NoIcon, Q(kNoticeTitle), Q(text), buttons, owner);
  box.setObjectName("dlgQuestion");
  for (const auto& [button, caption] :
       {std::pair{QMessageBox::Yes, kYesCaption}, std::pair{QMessageBox::No, kNoCaption},
        std::pair{QMessageBox::Cancel, kCancelCaption}}) {
    if (QAbstractButton* shown = box.button(button)) shown->setText(Q(caption));
  }
  box.setDefaultButton(defaultButton);
  box.setEscapeButton(escapeButton);
  box.setWindowModality(Qt::ApplicationModal);
  MakeRoomForTitle(box);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowNoticeBox(QWidget* owner, const std::string& text) {
  Show(owner, QMessageBox::NoIcon, kNoticeTitle, text);
}

void ShowErrorBox(QWidget* owner, const std::string& text) {
  Show(owner, QMessageBox::Critical, kApplicationTitle, text);
}

bool AskYesNoBox(QWidget* owner, const std::string& text) {
  return Ask(owner, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

Answer AskYesNoCancelBox(QWidget* owner, const std::string& text) {
  switch (Ask(owner, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
              QMessageBox::Yes, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
      return Answer::kYes;
    case QMessageBox::No:
      return Answer::kNo;
    default:  // 取消, Esc and the close box
      return Answer::kCancel;
  }
}

}  // namespace shelvix::app
