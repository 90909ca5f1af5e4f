#include "app/qt/typed_text_delegate.h"

#include <QLineEdit>
#include <QValidator>

#include "app/qt/qt_text.h"
#include "editor/book_grid.h"

namespace shelvix::app {
namespace {

// Shows in the cell editor, as the user types or pastes, what the cell will
// keep: the refused characters vanish, the rest stays, and the cursor stays
// behind the text it followed.
class CellTextValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const std::string typed = Utf8(input);
    const std::string kept = editor::CellText(typed);
    if (kept.size() != typed.size()) {
      pos = static_cast<int>(Q(editor::CellText(Utf8(input.left(pos)))).size());
      input = Q(kept);
    }
    return Acceptable;
  }
};

}  // namespace

TypedTextDelegate::TypedTextDelegate(EditStarted started, QObject* parent)
    : QStyledItemDelegate(parent), started_(std::move(started)) {}

QWidget* TypedTextDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex& index) const {
  started_(index.row(), index.column());
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setValidator(new CellTextValidator(editor));
  auto* self = const_cast<TypedTextDelegate*>(this);
  QObject::connect(editor, &QLineEdit::textEdited, self,
                   [self, editor] { emit self->commitData(editor); });
  return editor;
}

void TypedTextDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line && line->text() == index.data(Qt::EditRole).toString()) return;
  QStyledItemDelegate::setEditorData(editor, index);
}

}  // namespace shelvix::app
