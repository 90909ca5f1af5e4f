#include "app/qt/typed_text_delegate.h"

#include <QLineEdit>

namespace shelvix::app {

QWidget* TypedTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  auto* self = const_cast<TypedTextDelegate*>(this);
  QObject::connect(editor, &QLineEdit::textEdited, self,
                   [self, editor] { emit self->commitData(editor); });
  return editor;
}

}  // namespace shelvix::app
