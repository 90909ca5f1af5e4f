#pragma once
// A Qt layout that puts the controls of one container of the form design
// where the form's layout has them, and asks of its container the least
// room the form's layout gives it.

#include <QLayout>
#include <string_view>
#include <vector>

#include "app/form_design.h"

namespace shelvix::app {

class DesignLayout : public QLayout {
 public:
  // `container`: its name in the design, empty for the window.
  DesignLayout(std::string_view container, QWidget* parent);
  ~DesignLayout() override;

  // A control that stands on the container.
  void Add(const ControlDesign& control, QWidget* widget);

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  bool Shows(const ControlDesign& control) const;

  std::string_view container_;
  std::vector<const ControlDesign*> controls_;  // beside their items
  QList<QLayoutItem*> items_;
};

}  // namespace shelvix::app
