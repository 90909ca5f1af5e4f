#include "app/qt/link_label.h"

#include <QMouseEvent>

namespace shelvix::app {

LinkLabel::LinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
    : QLabel(text, parent), onClick_(std::move(onClick)) {
  // Only the underline is set; the family and size follow the window's.
  QFont underlined;
  underlined.setUnderline(true);
  setFont(underlined);
  QPalette blue = palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  setPalette(blue);
  setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
  QLabel::mouseReleaseEvent(event);
}

}  // namespace shelvix::app
