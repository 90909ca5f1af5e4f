/*
 * Builds the window's widgets from the form design and carries calls both ways between them and
 * form_. BuildChildren walks the design from the window down: Create makes a widget, Attach places
 * it, and controls_ files it under its design name. From then on the widgets' signals run the
 * form's handlers, while the form reads and changes the widgets through the view methods. Those
 * look controls up by name, so nothing may ask for a control before it is built. The first show
 * starts the form, and the first exposure fits the size to the window manager's frame.
 */
#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app/qt/book_grid_model.h"
#include "app/qt/book_grid_view.h"
#include "app/qt/check_dialog.h"
#include "app/qt/design_layout.h"
#include "app/qt/fonts.h"
#include "app/qt/link_label.h"
#include "app/qt/message_boxes.h"
#include "app/qt/progress_dialog.h"
#include "app/qt/qt_text.h"
#include "app/qt/restore_dialog.h"
#include "app/qt/start_folder.h"
#include "app/qt/typed_text_delegate.h"
#include "platform/open_folder.h"

namespace shelvix::app {
namespace {

// The layout that places a container's controls as the form's layout has them.
DesignLayout* LayoutOf(QWidget* container, std::string_view name) {
  // A DesignLayout made with `container` as its parent installs itself there, so the first control
  // of a container creates the layout and the later ones find it here.
  if (auto* layout = dynamic_cast<DesignLayout*>(container->layout())) return layout;
  return new DesignLayout(name, container);
}

Qt::Key QtKey(ShortcutKey key) {
  switch (key) {
    case ShortcutKey::kF:
      return Qt::Key_F;
    case ShortcutKey::kF3:
      return Qt::Key_F3;
    case ShortcutKey::kEscape:
      return Qt::Key_Escape;
  }
  return Qt::Key_unknown;
}

}  // namespace

// form_ is constructed while controls_ is not, and it already receives this object as its view;
// its constructor must not call back into the view.
MainWindow::MainWindow(ReaderPathSource readerPath, QWidget* parent)
    : QWidget(parent), form_(*this, std::move(readerPath)) {
  setObjectName(Q(kWindowDesign.name));
  setWindowTitle(Q(kWindowDesign.caption));
  setFont(WindowFont());
  BuildChildren({}, this);
  for (const ControlDesign& sheet : FormControls()) {
    if (sheet.kind != ControlKind::kTabSheet) continue;
    const std::vector<const ControlDesign*> chain = TabOrderOf(sheet.name);
    // setTabOrder puts its second widget right behind its first, so the pairs must go from front
    // to back: a chain a, b, c gives (a, b), then (b, c). A sheet with fewer than two entries
    // needs no call.
    for (std::size_t i = 1; i < chain.size(); ++i) {
      QWidget::setTabOrder(Control(chain[i - 1]->name), Control(chain[i]->name));
    }
  }
  SetActivePage(kDesignTimePage);
  // Ctrl+Tab turns the tabs wherever the focus is, also in the grid and
  // the memos, which keep Tab for themselves.
  auto* pages = qobject_cast<QTabWidget*>(Control("pcMain"));
  // Adding the count before the remainder keeps a step back from going negative: with three pages,
  // -1 from page 0 gives (0 - 1 + 3) % 3 = 2, and +1 from page 2 gives 0.
  const auto turnPages = [pages](int step) {
    pages->setCurrentIndex((pages->currentIndex() + step + pages->count()) % pages->count());
  };
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
          [turnPages] { turnPages(1); });
  // Qt reports Tab with Shift held as Key_Backtab, so the backward key has to be named that way.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this),
          &QShortcut::activated, this, [turnPages] { turnPages(-1); });
  AddShortcuts();

  // A first placement before any frame can be measured; eventFilter places the window again if
  // there turns out to be one.
  PlaceFrame({});
}

// Members are destroyed before the base class, so form_ is gone by the time QWidget deletes the
// child widgets. Whatever a child still has to tell the form must happen in this body.
MainWindow::~MainWindow() {
  // Hidden while the form still lives: an open cell editor hands its text
  // to the form as it closes.
  hide();
}

void MainWindow::AddShortcuts() {
  for (const ShortcutDesign& design : FormShortcuts()) {
    Qt::KeyboardModifiers modifiers;
    if (design.control) modifiers |= Qt::ControlModifier;
    if (design.shift) modifiers |= Qt::ShiftModifier;
    QWidget* scope = Control(design.scope);
    // A shortcut's scope must name a control of the design: Control throws on an unknown name, and
    // the result of FindControl is used without a test.
    const bool sheet = FindControl(design.scope)->kind == ControlKind::kTabSheet;
    // A tab sheet's key works while the sheet is in front, wherever the
    // focus is in the window (also on the tabs); another's inside it.
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(modifiers, QtKey(design.key))),
                                   sheet ? static_cast<QWidget*>(this) : scope);
    shortcut->setContext(sheet ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
    const ClickHandler command = design.command;
    connect(shortcut, &QShortcut::activated, this, [this, scope, command] {
      // A sheet's shortcut belongs to the whole window and fires on other pages too. A sheet that
      // is not in front is not visible, so its command is held back here.
      if (scope->isVisible()) (form_.*command)();
    });
  }
  // textEdited is emitted for the user's typing but not for setText, so a text the form itself
  // puts into the field does not come back as a change.
  connect(qobject_cast<QLineEdit*>(Control(NameOf(TextControl::edtFind))), &QLineEdit::textEdited,
          this, [this] { form_.edtFindChange(); });
}

void MainWindow::PlaceFrame(QSize frame) {
  // Qt sizes the inside of a window; its outer size is the design's.
  const QSize outer(kWindowDesign.width, kWindowDesign.height);
  // resize takes the size without the frame: an outer size of 800 by 600 with a frame adding 8 by
  // 30 needs 792 by 570 inside.
  resize(outer - frame);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // move places the frame's corner, so the full outer size is what gets centred. On a free area
    // of 1920 by 1080 at the origin, an 800 by 600 window goes to (959 - 399, 539 - 299) = (560,
    // 240).
    move(screen->availableGeometry().center() - QRect(QPoint(), outer).center());
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The window manager's frame is known once the window is first on the
  // screen: only then can the frame be fitted to the design's outer size.
  if (watched == windowHandle() && event->type() == QEvent::Expose && !frameFitted_ &&
      windowHandle()->isExposed()) {
    // Set before PlaceFrame, whose resize can expose the window again, so that the fitting happens
    // once and a size the user chooses later is left alone.
    frameFitted_ = true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isNull()) PlaceFrame(frame);
  }
  return QWidget::eventFilter(watched, event);
}

// Goes depth first: a control is attached to its parent before its own children are built into it.
void MainWindow::BuildChildren(std::string_view parent, QWidget* widget) {
  for (const ControlDesign* child : ChildrenOf(parent)) {
    QWidget* created = Create(*child);
    created->setObjectName(Q(child->name));
    Attach(*child, created, widget);
    // A control without a name cannot be looked up and must have no children: the empty name
    // stands for the window, so going on with it would build the window's controls over again
    // without end.
    if (!child->name.empty()) {
      // The key is a view of the design's text, not a copy, so that text must outlive the map.
      // Names must be unique, or a later control would take an earlier one's entry.
      controls_[child->name] = created;
      BuildChildren(child->name, created);
    }
    // The panes exist only after the recursion, and setSizes acts only on panes already in the
    // splitter.
    if (auto* splitter = qobject_cast<QSplitter*>(created)) SizePanes(*child, splitter);
  }
}

void MainWindow::SizePanes(const ControlDesign& control, QSplitter* splitter) {
  // The left pane at its width, the other with what is left of the window's.
  QList<int> sizes;
  int left = 0;
  for (const ControlDesign* pane : ChildrenOf(control.name)) {
    const bool fixed = pane->align == Align::kLeft;
    // sizes.size() is still the index of this pane, as its width is appended below. Stretch 0
    // keeps a left pane's width when the window grows; the other takes the difference.
    splitter->setStretchFactor(static_cast<int>(sizes.size()), fixed ? 0 : 1);
    // With a window 800 wide and a left pane of 200, the list becomes 200, 600. The left pane has
    // to come first in the design for its width to be taken off the other's.
    sizes << (fixed ? pane->place.width : kWindowDesign.width - left);
    if (fixed) left += pane->place.width;
  }
  splitter->setSizes(sizes);
}

// The widget comes back without a parent and is never null; Attach then hands it to a parent,
// which owns it from there on.
QWidget* MainWindow::Create(const ControlDesign& control) {
  const QString caption = Q(control.caption);
  const ClickHandler click = control.click;
  // The handler is captured by value, and a control without one gets a click that does nothing.
  const auto run = [this, click] {
    if (click) (form_.*click)();
  };
  switch (control.kind) {
    case ControlKind::kPageControl:
      return new QTabWidget;
    case ControlKind::kTabSheet:
    case ControlKind::kToolBar:
      return new QWidget;
    case ControlKind::kLabel: {
      auto* label = new QLabel(caption);
      // A height of 0 leaves the label with the window's font, and the design's bold flag is then
      // not looked at.
      if (control.font.pixelHeight) {
        QFont font;  // the family follows the window's
        font.setBold(control.font.bold);
        font.setPixelSize(control.font.pixelHeight);
        label->setFont(font);
      }
      return label;
    }
    case ControlKind::kLink:
      return new LinkLabel(caption, run);
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(caption);
      if (const ClickHandler enter = control.enter) {
        connect(edit, &QLineEdit::returnPressed, this, [this, enter] { (form_.*enter)(); });
      }
      return edit;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(caption);
      // Enter presses the focused button, as on Windows.
      button->setAutoDefault(true);
      connect(button, &QPushButton::clicked, this, run);
      return button;
    }
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(caption);
      box->setChecked(control.checked);
      return box;
    }
    case ControlKind::kMemo: {
      auto* memo = new QPlainTextEdit;
      memo->setReadOnly(true);
      if (control.verticalScrollBar) memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      return memo;
    }
    case ControlKind::kTreeView:
      return CreateTree();
    case ControlKind::kSplitter:
      return new QSplitter(Qt::Horizontal);
    case ControlKind::kGrid:
      return CreateGrid();
    case ControlKind::kListBox:
      return new QListWidget;
    case ControlKind::kProgressBar: {
      auto* bar = new QProgressBar;
      // A range from 0 to 0 makes Qt show a moving busy bar instead of a percentage.
      bar->setRange(0, 0);
      return bar;
    }
  }
  return new QWidget;
}

// The parent's class decides who places the widget: a tab control makes it a page with its caption
// on the tab, a splitter makes it the next pane, and any other parent gets a DesignLayout.
void MainWindow::Attach(const ControlDesign& control, QWidget* widget, QWidget* parent) {
  if (auto* pages = qobject_cast<QTabWidget*>(parent)) {
    pages->addTab(widget, Q(control.caption));
  } else if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
    splitter->addWidget(widget);
  } else {
    // The design's places whole, the tree and the grid not squeezed away,
    // and the cursor of a path field clear of the button over its end.
    LayoutOf(parent, control.parent)->Add(control, widget);
  }
  // An explicit hide lasts when the window itself is shown. DesignLayout then leaves the control
  // out until something makes it visible again.
  if (control.hidden) widget->hide();
}

QWidget* MainWindow::CreateTree() {
  auto* tree = new QTreeWidget;
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setIndentation(kTreeIndent);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // From the mouse, and from the keyboard on the current entry.
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree, &QTreeWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowTreeMenu(pos); });
  // Follows mouse and keyboard alike. Without a current entry the form is told nullopt; otherwise
  // it gets the node number that ShowTree stored in the entry.
  connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    form_.tvDirChange(current ? std::optional(static_cast<editor::TreeNode>(
                                    current->data(0, Qt::UserRole).toULongLong()))
                              : std::nullopt);
  });
  return tree;
}

void MainWindow::ShowTreeMenu(const QPoint& pos) {
  auto* tree = qobject_cast<QTreeWidget*>(Control("tvDir"));
  // `pos` is in the viewport's coordinates, which itemAt expects and which the viewport maps to
  // the screen below. Beside the entries there is no item, and so no menu.
  QTreeWidgetItem* item = tree->itemAt(pos);
  if (!item) return;
  // The commands act on the selected entry: the one clicked becomes it.
  tree->setCurrentItem(item);
  // If the entry was not current before, setCurrentItem has already run tvDirChange, so the form
  // knows the choice when it is asked for the menu.
  const auto node = static_cast<editor::TreeNode>(item->data(0, Qt::UserRole).toULongLong());
  ShowMenu(form_.TreeMenu(node), "mnuTree", tree, tree->viewport()->mapToGlobal(pos));
}

void MainWindow::ShowMenu(std::span<const MenuItemDesign> items, const char* name, QWidget* owner,
                          const QPoint& at) {
  if (items.empty()) return;
  // A local menu is enough: exec returns only once the menu has closed, and a chosen command runs
  // before that.
  QMenu menu(owner);
  menu.setObjectName(name);
  for (const MenuItemDesign& entry : items) {
    const ClickHandler click = entry.click;
    connect(menu.addAction(Q(MenuText(entry))), &QAction::triggered, this,
            [this, click] { (form_.*click)(); });
  }
  menu.exec(at);
}

QWidget* MainWindow::CreateGrid() {
  // Three callbacks report a cell's edit to the form: the delegate tells that it started, the
  // model brings the new text, and the view tells that it was cancelled.
  books_ = new BookGridModel(
      form_.GridRows(), form_.ShownRows().Records(), form_.Catalog().BlankRows(),
      [this](std::size_t row, std::size_t column, const std::string& text) {
        form_.CellEdited(row, column, text);
      },
      this);
  auto* grid = new BookGridView([this] { form_.CellEditCancelled(); });
  grid->setModel(books_);
  grid->setItemDelegate(new TypedTextDelegate(
      [this](int row, int column) {
        form_.CellEditStarted(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
      },
      grid));
  // These triggers include a change of the current cell, so moving to a cell is enough to start
  // editing it if the model allows it.
  grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setDragDropMode(QAbstractItemView::NoDragDrop);
  grid->setShowGrid(true);
  grid->setWordWrap(false);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionsMovable(false);
  grid->verticalHeader()->setMinimumSectionSize(kGridDesign.rowHeight);
  grid->verticalHeader()->setDefaultSectionSize(kGridDesign.rowHeight);
  grid->horizontalHeader()->setSectionsMovable(false);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid->horizontalHeader()->setStretchLastSection(false);
  // sectionClicked, connected below, is emitted only for clickable sections.
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& pos) {
    ShowMenu(GridMenu(), "mnuGrid", grid, grid->viewport()->mapToGlobal(pos));
  });
  connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { form_.sgBooksTitleClick(static_cast<std::size_t>(section)); });
  // Widths can be set only for columns that exist, so this has to come after setModel.
  for (std::size_t c = 0; c < kGridDesign.columnWidths.size(); ++c) {
    grid->setColumnWidth(static_cast<int>(c), kGridDesign.columnWidths[c]);
  }
  return grid;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again whenever the window is hidden and shown; the form is started on the
  // first alone. The flag is set before FormShow, so a show event during that call does not start
  // it twice.
  if (shown_) return;
  shown_ = true;
  // The native window behind windowHandle does not exist yet in the constructor, so the filter is
  // installed here.
  windowHandle()->installEventFilter(this);
  form_.FormShow();
}

// A control that is neither a field nor a label must be a memo, as the last cast is not tested.
std::string MainWindow::Text(TextControl control) const {
  QWidget* widget = Control(NameOf(control));
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return Utf8(edit->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return Utf8(label->text());
  // A memo's lines end with CR LF, as the form wrote them.
  return Utf8(qobject_cast<QPlainTextEdit*>(widget)->toPlainText().replace('\n', "\r\n"));
}

// The line ends are the reverse of those in Text: "a\r\nb" is kept in the memo as "a\nb" and read
// back as "a\r\nb".
void MainWindow::SetText(TextControl control, const std::string& text) {
  QWidget* widget = Control(NameOf(control));
  const QString qtext = Q(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(qtext);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(qtext);
  } else {
    // Qt's memo breaks lines at LF alone; a CR would show as a glyph.
    qobject_cast<QPlainTextEdit*>(widget)->setPlainText(QString(qtext).replace("\r\n", "\n"));
  }
}

bool MainWindow::Checked(CheckBox box) const {
  return qobject_cast<QCheckBox*>(Control(NameOf(box)))->isChecked();
}

void MainWindow::SetActivePage(Page page) {
  qobject_cast<QTabWidget*>(Control("pcMain"))->setCurrentWidget(Control(NameOf(page)));
}

void MainWindow::ShowTree(const editor::LibraryTree& tree) {
  auto* tvDir = qobject_cast<QTreeWidget*>(Control("tvDir"));
  // Filling the tree is no choice of the user's.
  const QSignalBlocker quiet(tvDir);
  tvDir->clear();
  // Indexed by node number. A parent must have a lower number than its children, because its entry
  // is looked up here when the child's is made.
  std::vector<QTreeWidgetItem*> items(tree.size());
  for (editor::TreeNode node = 0; node < tree.size(); ++node) {
    const std::optional<editor::TreeNode> parent = tree.Parent(node);
    auto* item = parent ? new QTreeWidgetItem(items[*parent]) : new QTreeWidgetItem(tvDir);
    item->setText(0, Q(tree.Text(node)));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(node));
    items[node] = item;
  }
}

void MainWindow::ShowGridTitles(std::span<const std::string_view> titles) {
  books_->SetTitles(titles);
}

void MainWindow::ShowGridRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
                              std::size_t blankRows) {
  auto* grid = static_cast<BookGridView*>(Control("sgBooks"));
  // Read before the rows change, as the change may take the current cell away. Only its row and
  // column numbers are used afterwards, with a fresh index from the model.
  const QModelIndex current = grid->currentIndex();
  books_->SetRows(rows, shown, blankRows);
  // The current cell stays where it was as far as there are rows, as the
  // form asks of a view.
  if (current.isValid() && !shown.empty()) {
    // With row 9 current and four rows shown, min(9, 3) moves to row 3. Blank rows do not count,
    // so a cell among them also goes to the last shown row.
    grid->MoveTo(books_->index(std::min(current.row(), static_cast<int>(shown.size()) - 1),
                               current.column()));
  }
}

void MainWindow::ShowSortOrder(std::optional<std::size_t> column, bool descending) {
  QHeaderView* titles = qobject_cast<QTableView*>(Control("sgBooks"))->horizontalHeader();
  // Unsorted, the titles are as designed, with no room kept for an arrow.
  titles->setSortIndicatorShown(column.has_value());
  // Qt draws an ascending order's arrow pointing down; Windows, whose
  // look the window keeps, draws it up: the order given is the one whose
  // arrow points as Windows' does.
  titles->setSortIndicator(column ? static_cast<int>(*column) : -1,
                           descending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

std::optional<std::size_t> MainWindow::CurrentGridRow() const {
  const QModelIndex current = qobject_cast<QTableView*>(Control("sgBooks"))->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return static_cast<std::size_t>(current.row());
}

void MainWindow::SetCurrentGridRow(std::size_t row) {
  auto* grid = static_cast<BookGridView*>(Control("sgBooks"));
  // Keeps the current column. Without a current cell column() is -1, which becomes column 0.
  const int column = std::max(grid->currentIndex().column(), 0);
  grid->MoveTo(books_->index(static_cast<int>(row), column));
}

void MainWindow::ShowGridCell(std::size_t row, std::size_t column) {
  books_->CellChanged(row, column);
}

void MainWindow::ShowFindBar(bool shown) {
  // The bar changes first, since a field in a hidden bar cannot take the focus.
  Control(kFindBarName)->setVisible(shown);
  auto* field = qobject_cast<QLineEdit*>(Control(NameOf(TextControl::edtFind)));
  if (shown) {
    field->setFocus();
    // With the old text selected, typing replaces it.
    field->selectAll();
  } else {
    Control("sgBooks")->setFocus();
  }
}

// A suggested name makes this a dialog for saving; without one it picks an existing file to open.
// Cancelling gives an empty string.
std::string MainWindow::BrowseForCsvFile(const std::string& title,
                                         const std::string& suggestedName) {
  QFileDialog dialog(this, Q(title), FolderDialogStart(), Q(kCsvFilter));
  if (!suggestedName.empty()) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an extension: "books" becomes "books.csv".
    dialog.setDefaultSuffix("csv");
    dialog.selectFile(Q(suggestedName));
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return Utf8(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

std::string MainWindow::BrowseForFolder(const std::string& prompt) {
  // Qt's own dialog, whose texts are Chinese as the window's are: a
  // desktop's (GNOME's GTK chooser) would speak the system's language.
  const QString folder = QFileDialog::getExistingDirectory(
      this, Q(prompt), FolderDialogStart(),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // A cancelled dialog leaves `folder` empty, so an empty result means that no folder was chosen.
  return Utf8(QDir::toNativeSeparators(folder));
}

void MainWindow::OpenLink(const std::string& address) {
  // A failure is not reported: the user sees no mail program open.
  QDesktopServices::openUrl(QUrl(Q(address)));
}

void MainWindow::OpenFolder(const std::string& nativePath) {
  platform::OpenFolderInFileManager(nativePath);
}

void MainWindow::ShowNotice(const std::string& text) { ShowNoticeBox(this, text); }

// The qualifier is needed: inside the class the plain name finds this one-argument method, which
// hides the function of the namespace.
void MainWindow::ShowErrorBox(const std::string& text) { app::ShowErrorBox(this, text); }

bool MainWindow::AskYesNo(const std::string& text) { return AskYesNoBox(this, text); }

Answer MainWindow::AskYesNoCancel(const std::string& text) { return AskYesNoCancelBox(this, text); }

void MainWindow::CloseForm() { close(); }

// The title bar's close button and CloseForm both arrive here, so the form is asked either way.
// Ignoring the event keeps the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (form_.FormCloseQuery()) {
    QWidget::closeEvent(event);
  } else {
    event->ignore();
  }
}

void MainWindow::ShowProgress(const std::string& summary, const std::string& folder) {
  // Made at the first report and reused for the later ones until CloseProgress.
  if (!progress_) progress_ = std::make_unique<ProgressDialog>(this);
  progress_->Show(summary, folder);
}

bool MainWindow::ProgressCancelled() {
  // The window stays painted between the dialog's reports too.
  QCoreApplication::processEvents();
  // Read after the events are processed, so that a click on cancel that was still waiting already
  // counts. Without a dialog nothing is cancelled.
  return progress_ && progress_->Cancelled();
}

std::optional<std::size_t> MainWindow::ChooseBackup(const std::vector<std::string>& rows) {
  return ChooseBackupIn(this, rows);
}

void MainWindow::ShowCheckResult(const CheckResult& result, CheckResultEvents& events) {
  ShowCheckResultIn(this, result, events);
}

// Does nothing if no dialog is open. The next ShowProgress makes a new one.
void MainWindow::CloseProgress() { progress_.reset(); }

}  // namespace shelvix::app
