#include "app/qt/design_layout.h"

#include <QLineEdit>
#include <QWidget>

#include "app/form_layout.h"

namespace shelvix::app {

DesignLayout::DesignLayout(std::string_view container, QWidget* parent)
    : QLayout(parent), container_(container) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

DesignLayout::~DesignLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void DesignLayout::Add(const ControlDesign& control, QWidget* widget) {
  addChildWidget(widget);
  controls_.push_back(&control);
  items_.append(new QWidgetItem(widget));
  invalidate();
  // In place at once: Qt lays out a hidden tab sheet only when it is shown.
  setGeometry(parentWidget()->rect());
}

void DesignLayout::addItem(QLayoutItem* item) {
  // Only the design's controls take part; anything else keeps its place.
  controls_.push_back(nullptr);
  items_.append(item);
}

int DesignLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* DesignLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* DesignLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  controls_.erase(controls_.begin() + index);
  return items_.takeAt(index);
}

bool DesignLayout::Shows(const ControlDesign& control) const {
  // A control the design hides shows only once the form has shown it.
  if (!control.hidden) return true;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == &control) return !items_[static_cast<qsizetype>(i)]->isEmpty();
  }
  return false;
}

QSize DesignLayout::sizeHint() const { return minimumSize(); }

QSize DesignLayout::minimumSize() const {
  // A control that fills the rest needs what Qt says it needs.
  const Size least = LeastRoom(
      FormControls(), container_, kDesignDpi,
      [this](const ControlDesign& control) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
          if (controls_[i] != &control) continue;
          const QSize size = items_[static_cast<qsizetype>(i)]->minimumSize();
          return Size{size.width(), size.height()};
        }
        return Size{};
      },
      [this](const ControlDesign& control) { return Shows(control); });
  return {least.width, least.height};
}

void DesignLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  for (const ControlLayout& child :
       LayOutChildren(FormControls(), container_, {rect.width(), rect.height()}, kDesignDpi, {},
                      [this](const ControlDesign& control) { return Shows(control); })) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      if (controls_[i] != child.control) continue;
      QWidget* widget = items_[static_cast<qsizetype>(i)]->widget();
      widget->setGeometry(QRect(rect.left() + child.place.left, rect.top() + child.place.top,
                                child.place.Width(), child.place.Height()));
      auto* edit = qobject_cast<QLineEdit*>(widget);
      // Set only when it changes: a new margin asks for a new layout.
      if (edit && edit->textMargins().right() != child.rightMargin) {
        edit->setTextMargins(0, 0, child.rightMargin, 0);
      }
    }
  }
}

}  // namespace shelvix::app
