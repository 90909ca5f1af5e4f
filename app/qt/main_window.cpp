#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <vector>

#include "app/form_texts.h"
#include "app/qt/book_grid_model.h"
#include "app/qt/link_label.h"
#include "app/qt/typed_text_delegate.h"

namespace shelvix::app {
namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "宋体" at 12 pixels where the system has it; elsewhere a CJK font that the
// build's packages install, so that Chinese never shows as boxes.
QFont WindowFont() {
  const QStringList families = QFontDatabase::families();
  QString family = QStringLiteral("WenQuanYi Micro Hei");
  for (const QString& songti : {QStringLiteral("宋体"), QStringLiteral("SimSun")}) {
    if (families.contains(songti)) {
      family = songti;
      break;
    }
  }
  QFont font(family);
  font.setPixelSize(12);
  return font;
}

QLabel* AddLabel(QWidget* parent, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  return button;
}

QLineEdit* AddEdit(QWidget* parent, const char* name, const QString& text, QRect place) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setGeometry(place);
  return edit;
}

QCheckBox* AddCheckBox(QWidget* parent, const char* name, const QString& text, bool checked,
                       QRect place) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  box->setChecked(checked);
  box->setGeometry(place);
  return box;
}

// A caption and, behind it, a link label that runs `onClick`.
void AddLink(QWidget* page, const QString& caption, const char* name, const QString& address,
             int top, std::function<void()> onClick) {
  AddLabel(page, caption, {40, top, 48, 16});
  auto* link = new LinkLabel(address, std::move(onClick), page);
  link->setObjectName(name);
  link->move(88, top);
  link->adjustSize();
}

void ChainTabOrder(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace

MainWindow::MainWindow(ReaderPathSource readerPath, QWidget* parent)
    : QWidget(parent), form_(*this, std::move(readerPath)) {
  setObjectName("MainForm");
  setWindowTitle(Q(kApplicationTitle));
  setFont(WindowFont());

  pcMain_ = new QTabWidget(this);
  pcMain_->setObjectName("pcMain");
  pcMain_->addTab(BuildCatalogPage(), "书目整理");
  pcMain_->addTab(BuildDirEditPage(), "书目编辑");
  pcMain_->addTab(BuildMemoPage(memHelp_, "memHelp"), "帮助");
  pcMain_->addTab(BuildMemoPage(memHistory_, "memHistory"), "修订历史");
  pcMain_->addTab(BuildAboutPage(), "关于");
  pcMain_->widget(2)->setObjectName("tsHelp");
  pcMain_->widget(3)->setObjectName("tsHistory");
  memHelp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The page in front until the window is first shown.
  pcMain_->setCurrentIndex(static_cast<int>(Page::tsDirEdit));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pcMain_);

  resize(750, 550);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

QWidget* MainWindow::BuildCatalogPage() {
  auto* page = new QWidget;
  page->setObjectName("tsCatalog");
  AddLabel(page, "图书目录：", {8, 8, 60, 12});
  AddLabel(page, "超星目录：", {8, 32, 60, 12});
  edtBook_ = AddEdit(page, "edtBook", "", {68, 6, 241, 20});
  QPushButton* btnBook = AddButton(page, "btnBook", "浏览", {275, 8, 33, 17});
  QPushButton* button2 = AddButton(page, "Button2", "开始", {8, 56, 57, 22});
  edtSSReader_ = AddEdit(page, "edtSSReader", "", {68, 30, 241, 20});
  QPushButton* btnSSReader = AddButton(page, "btnSSReader", "浏览", {275, 32, 33, 17});
  cbxSSReader_ = AddCheckBox(page, "cbxSSReader", "将书目加到阅读器", true, {320, 8, 121, 17});
  cbxBookinfo_ = AddCheckBox(page, "cbxBookinfo", "更新bookinfo.dat", true, {448, 8, 121, 17});
  cbxBKList_ = AddCheckBox(page, "cbxBKList", "将目录文件bklist.dat放在图书所在目录", false,
                           {320, 24, 249, 17});
  ChainTabOrder({edtBook_, btnBook, button2, edtSSReader_, btnSSReader, cbxSSReader_, cbxBookinfo_,
                 cbxBKList_});

  connect(btnBook, &QPushButton::clicked, this, [this] { form_.btnBookClick(); });
  connect(button2, &QPushButton::clicked, this, [this] { form_.Button2Click(); });
  connect(btnSSReader, &QPushButton::clicked, this, [this] { form_.btnSSReaderClick(); });
  return page;
}

QWidget* MainWindow::BuildDirEditPage() {
  auto* page = new QWidget;
  page->setObjectName("tsDirEdit");

  auto* toolBar = new QWidget(page);
  toolBar->setObjectName("ToolBar1");
  toolBar->setFixedHeight(29);
  AddLabel(toolBar, "书目地址", {0, 2, 48, 20})->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  edtAddr_ = AddEdit(toolBar, "edtAddr", Q(kDesignTimeAddress), {48, 2, 229, 20});
  QPushButton* btnApplyAddress =
      AddButton(toolBar, "btnApplyAddress", "应用地址", {277, 2, 75, 20});
  QPushButton* btnSave = AddButton(toolBar, "btnSave", "保存修改", {352, 2, 75, 20});
  QPushButton* btnCancel = AddButton(toolBar, "btnCancel", "取消修改", {427, 2, 75, 20});
  QLabel* warning = AddLabel(toolBar, "敬告：请编辑前先备份原书目", {502, 2, 221, 20});
  QFont bold;  // the family follows the window's
  bold.setBold(true);
  bold.setPixelSize(16);
  warning->setFont(bold);

  tvDir_ = new QTreeWidget;
  tvDir_->setObjectName("tvDir");
  tvDir_->setHeaderHidden(true);
  tvDir_->setColumnCount(1);
  tvDir_->setIndentation(19);
  tvDir_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  books_ = new BookGridModel(this);
  sgBooks_ = new QTableView;
  sgBooks_->setObjectName("sgBooks");
  sgBooks_->setModel(books_);
  sgBooks_->setItemDelegate(new TypedTextDelegate(sgBooks_));
  sgBooks_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  sgBooks_->setSelectionMode(QAbstractItemView::SingleSelection);
  sgBooks_->setDragDropMode(QAbstractItemView::NoDragDrop);
  sgBooks_->setShowGrid(true);
  sgBooks_->setWordWrap(false);
  sgBooks_->verticalHeader()->hide();
  sgBooks_->verticalHeader()->setSectionsMovable(false);
  sgBooks_->verticalHeader()->setMinimumSectionSize(18);
  sgBooks_->verticalHeader()->setDefaultSectionSize(18);
  sgBooks_->horizontalHeader()->setSectionsMovable(false);
  sgBooks_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgBooks_->horizontalHeader()->setStretchLastSection(false);
  for (std::size_t c = 0; c < editor::kGridColumns; ++c) {
    sgBooks_->setColumnWidth(static_cast<int>(c), editor::kGridColumnWidths[c]);
  }

  auto* splitter = new QSplitter(Qt::Horizontal, page);
  splitter->setObjectName("Splitter1");
  splitter->addWidget(tvDir_);
  splitter->addWidget(sgBooks_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({161, 750 - 161});

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(splitter, 1);
  ChainTabOrder({edtAddr_, btnApplyAddress, btnSave, btnCancel, tvDir_, sgBooks_});

  connect(btnApplyAddress, &QPushButton::clicked, this, [this] { form_.btnApplyAddressClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { form_.btnSaveClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { form_.btnCancelClick(); });
  connect(tvDir_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { form_.tvDirChange(NodeOf(current)); });
  return page;
}

QWidget* MainWindow::BuildMemoPage(QPlainTextEdit*& memo, const char* name) {
  auto* page = new QWidget;
  memo = new QPlainTextEdit(page);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(memo);
  return page;
}

QWidget* MainWindow::BuildAboutPage() {
  auto* page = new QWidget;
  page->setObjectName("tsAbout");
  QLabel* product = AddLabel(page, Q(kApplicationTitle), {40, 32, 300, 28});
  QFont bold;
  bold.setBold(true);
  bold.setPixelSize(21);
  product->setFont(bold);
  AddLabel(page, Q(VersionLine()), {40, 72, 300, 16});
  AddLabel(page, "作者：Shelvix 项目组", {40, 96, 400, 16});
  AddLabel(page, "本软件为自由软件，可以自由使用、复制和传播，但不提供任何担保。",
           {40, 120, 600, 16});
  AddLink(page, "主页：", "Label6", Q(kHomePage), 152, [this] { form_.Label6Click(); });
  AddLink(page, "EMail：", "Label2", Q(kReportAddress), 176, [this] { form_.Label2Click(); });
  return page;
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  form_.FormShow();
}

std::string MainWindow::Text(TextControl control) const {
  switch (control) {
    case TextControl::edtBook:
      return edtBook_->text().toStdString();
    case TextControl::edtSSReader:
      return edtSSReader_->text().toStdString();
    case TextControl::edtAddr:
      return edtAddr_->text().toStdString();
    // A memo's lines end with CR LF, as the form wrote them.
    case TextControl::memHelp:
      return memHelp_->toPlainText().replace('\n', "\r\n").toStdString();
    case TextControl::memHistory:
      return memHistory_->toPlainText().replace('\n', "\r\n").toStdString();
  }
  return {};
}

void MainWindow::SetText(TextControl control, const std::string& text) {
  const QString qtext = QString::fromStdString(text);
  switch (control) {
    case TextControl::edtBook:
      edtBook_->setText(qtext);
      break;
    case TextControl::edtSSReader:
      edtSSReader_->setText(qtext);
      break;
    case TextControl::edtAddr:
      edtAddr_->setText(qtext);
      break;
    // Qt's memo breaks lines at LF alone; a CR would show as a glyph.
    case TextControl::memHelp:
      memHelp_->setPlainText(QString(qtext).replace("\r\n", "\n"));
      break;
    case TextControl::memHistory:
      memHistory_->setPlainText(QString(qtext).replace("\r\n", "\n"));
      break;
  }
}

bool MainWindow::Checked(CheckBox box) const {
  switch (box) {
    case CheckBox::cbxSSReader:
      return cbxSSReader_->isChecked();
    case CheckBox::cbxBookinfo:
      return cbxBookinfo_->isChecked();
    case CheckBox::cbxBKList:
      return cbxBKList_->isChecked();
  }
  return false;
}

void MainWindow::SetActivePage(Page page) { pcMain_->setCurrentIndex(static_cast<int>(page)); }

void MainWindow::SetTree(editor::LibraryTree tree) {
  tree_ = std::move(tree);
  // Emptying the tree is no choice of the user's.
  const QSignalBlocker quiet(tvDir_);
  tvDir_->clear();
  std::vector<QTreeWidgetItem*> items(tree_.size());
  for (editor::TreeNode node = 0; node < tree_.size(); ++node) {
    const std::optional<editor::TreeNode> parent = tree_.Parent(node);
    auto* item = parent ? new QTreeWidgetItem(items[*parent]) : new QTreeWidgetItem(tvDir_);
    item->setText(0, QString::fromStdString(tree_.Text(node)));
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(node));
    items[node] = item;
  }
}

std::optional<editor::TreeNode> MainWindow::NodeOf(const QTreeWidgetItem* item) const {
  if (!item) return std::nullopt;
  return static_cast<editor::TreeNode>(item->data(0, Qt::UserRole).toULongLong());
}

std::optional<editor::TreeNode> MainWindow::SelectedTreeEntry() const {
  return NodeOf(tvDir_->currentItem());
}

void MainWindow::SetGridTitles() { books_->SetTitles(); }

void MainWindow::SetGridRows(editor::GridRows rows) { books_->SetRows(std::move(rows)); }

const editor::GridRows& MainWindow::GridRows() const { return books_->Rows(); }

std::string MainWindow::BrowseForFolder(const std::string& prompt) {
  const QString folder = QFileDialog::getExistingDirectory(
      this, QString::fromStdString(prompt),
      QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), QFileDialog::ShowDirsOnly);
  return QDir::toNativeSeparators(folder).toStdString();
}

void MainWindow::OpenLink(const std::string& address) {
  // A failure is not reported: the user sees no mail program open.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void MainWindow::ShowNotice(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Q(kNoticeTitle), QString::fromStdString(text),
                  QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void MainWindow::ShowErrorBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, Q(kApplicationTitle), QString::fromStdString(text),
                  QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void MainWindow::ShowProgress(const ScanTotals& totals, const std::string& folder) {
  if (!progress_) {
    progress_ = new QProgressDialog(this);
    progress_->setObjectName("dlgProgress");
    progress_->setWindowTitle(Q(kApplicationTitle));
    progress_->setCancelButtonText("取消");
    progress_->setRange(0, 0);  // how many folders there are is not known
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setMinimumWidth(480);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->show();
  }
  const QString shownFolder =
      fontMetrics().elidedText(QString::fromStdString(folder), Qt::ElideMiddle, 440);
  progress_->setLabelText(QString("已找到 %1 本书，已读 %2 个文件夹\n%3")
                              .arg(totals.books)
                              .arg(totals.folders)
                              .arg(shownFolder));
  // The command runs inside its handler; letting events through keeps the
  // window painted and lets the cancel button be pressed.
  QCoreApplication::processEvents();
}

bool MainWindow::ProgressCancelled() {
  QCoreApplication::processEvents();
  return progress_ && progress_->wasCanceled();
}

void MainWindow::CloseProgress() {
  delete progress_;
  progress_ = nullptr;
}

}  // namespace shelvix::app
