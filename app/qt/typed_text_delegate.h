#pragma once
// The grid's cell editor: each keystroke goes into the model at once, so
// "保存修改" right after typing saves what was typed, with no Enter and no
// click on another cell first. What it shows is what the cell keeps: "|",
// CR and LF vanish as they are typed or pasted.

#include <QStyledItemDelegate>
#include <functional>

namespace shelvix::app {

class TypedTextDelegate : public QStyledItemDelegate {
 public:
  // `started` hears of each edit that begins: the row and column of the
  // cell an editor opens on.
  using EditStarted = std::function<void(int row, int column)>;
  TypedTextDelegate(EditStarted started, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Each keystroke that reaches the model comes back here; an editor that
  // already shows the cell's text keeps its cursor.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

 private:
  EditStarted started_;
};

}  // namespace shelvix::app
