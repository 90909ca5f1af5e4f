#pragma once
// A label that looks and acts like a link: blue, underlined, hand cursor,
// and a click runs its command.

#include <QLabel>
#include <functional>

namespace shelvix::app {

class LinkLabel : public QLabel {
 public:
  LinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onClick_;
};

}  // namespace shelvix::app
