// The Qt window through its object names: places and texts of the controls,
// each control reaching its command, and the grid's editing rules. Message
// boxes, the folder dialog and links go through the view's seam.

#include "app/qt/main_window.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "app/form_design.h"
#include "app/form_layout.h"
#include "app/form_texts.h"
#include "app/qt/qt_translations.h"
#include "app/qt/start_folder.h"
#include "backups/backup_list.h"
#include "formats/line_file.h"
#include "platform/error.h"
#include "support/data_home.h"
#include "support/environment.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"

namespace shelvix::app {
namespace {

using RecordingWindow = test::RecordingDialogs<MainWindow>;

// The length is passed along because a string_view need not end in a NUL.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The right margin the form's layout gives a path field on its tab sheet.
int RightMarginOf(std::string_view field) {
  // `field` must name a control of the design, since the result is dereferenced at once.
  const ControlDesign& edit = *FindControl(field);
  // The margin is a result of the layout and not a stored property, so the parent's children are
  // laid out at the design's DPI. The match below is by address, which works because the layout
  // hands back pointers to the design's own control records.
  for (const ControlLayout& child : LayOutChildren(FormControls(), edit.parent, {}, kDesignDpi)) {
    if (child.control == &edit) return child.rightMargin;
  }
  // -1 differs from a real margin of 0, so a field missing from the layout fails the comparison
  // instead of passing as "no margin".
  return -1;
}

}  // namespace

// Qt Test runs the argument-less private slots below one by one, with init() before and cleanup()
// after each, so every test starts with a fresh folder and a fresh window that has no address
// applied. The helpers above the slots are not tests. Most tests use window_, whose dialogs are
// recorded and answered from its fields; tests of the real boxes build a plain MainWindow and
// answer it from a timer, because the call under test blocks until the box closes.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Declared before window_, so that plain member destruction also takes the window down first, as
  // cleanup() does.
  std::unique_ptr<test::TempDir> dir_;
  std::unique_ptr<RecordingWindow> window_;

  template <typename T>
  T* Find(const char* name) {
    // The search goes through all descendants and also asks for the type. A missing control ends
    // the whole run by qFatal, so callers use the result unchecked.
    T* widget = window_->findChild<T*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
  }

  // The reader's local library with one library 小说 and its category 武侠.
  void MakeLibrary() {
    // The files go under "local" because the address field starts with that folder: one click on
    // btnApplyAddress finds them without any typing. Each file leads to the next: the list names
    // the folder xs, its tree names wx.dat.
    dir_->Write("local/liblist.dat", test::Gbk("小说|\\xs\\||||\r\n"));
    dir_->Write("local/xs/bktree.dat", test::Gbk("武侠||wx.dat||||\r\n"));
    // Fields count from 0 as the grid's columns do: 2 is 300 or 420, 3 is the empty author, 5 is
    // empty too. Several tests compare the saved file byte for byte with these records, so a
    // change here has to be repeated there.
    dir_->Write("local/xs/wx.dat",
                test::Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
  }

  // The widget a control of the design became: by its name, or for an
  // unnamed label by its text among its parent's labels.
  QWidget* WidgetOf(const ControlDesign& control) {
    // data() is used as a C string, so the design's names have to end in a NUL.
    if (!control.name.empty()) return Find<QWidget>(control.name.data());
    // The first label with the caption wins, so unnamed labels under one parent need different
    // captions, and a label whose text changes at run time needs a name.
    for (QLabel* label : Find<QWidget>(control.parent.data())->findChildren<QLabel*>()) {
      if (label->text() == Q(control.caption)) return label;
    }
    qFatal("no label %s", control.caption.data());
  }

  // Where Tab goes from `widget`: the next control in the focus chain that
  // takes the focus by Tab, past the parts of `widget` itself.
  static QWidget* NextTabStop(QWidget* widget) {
    QWidget* next = widget->nextInFocusChain();
    // Compound widgets such as the grid have inner widgets in the focus chain, which isAncestorOf
    // skips. Hidden or disabled state is not looked at, so controls of a sheet that is not in
    // front still count. If nothing else takes Tab, the walk comes round to `widget` itself and
    // ends.
    while (next != widget && (widget->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)))
      next = next->nextInFocusChain();
    return next;
  }

  // The 作者 cell of 天龙 in the grid of 武侠, clicked open for typing.
  QModelIndex OpenAuthorCellOfTianlong() {
    MakeLibrary();
    // The editor sheet has to be in front before the simulated clicks below, which need visible,
    // laid-out widgets.
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    ChooseCategory();
    auto* grid = Find<QTableView>("sgBooks");
    // Row 1 is the second record, 天龙, and column 3 its fourth field, the author.
    const QModelIndex author = grid->model()->index(1, 3);
    // A single click is enough to open the cell, so the callers expect the focus to be in the
    // cell's QLineEdit afterwards.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(author).center());
    // A plain QModelIndex, not a persistent one: it serves as long as the rows are not sorted,
    // filtered or reloaded in between.
    return author;
  }

  // Where the focus is, with the grid and its cell editor counting as one.
  QWidget* FocusedControl() {
    // The cell editor is a descendant of the grid, so it is reported as the grid. The grid itself
    // is not its own ancestor and comes back through the other branch; the result is null when
    // nothing has the focus.
    QWidget* focus = QApplication::focusWidget();
    auto* grid = Find<QTableView>("sgBooks");
    return focus && grid->isAncestorOf(focus) ? grid : focus;
  }

  // Needs MakeLibrary() and the editor sheet in front. A failing QCOMPARE or QVERIFY in here marks
  // the test as failed but returns only from this helper; the calling test goes on.
  void ChooseCategory() {
    QTest::mouseClick(Find<QPushButton>("btnApplyAddress"), Qt::LeftButton);
    auto* tree = Find<QTreeWidget>("tvDir");
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* category = tree->topLevelItem(0)->child(0);
    QVERIFY(category);
    // An item under a collapsed parent has no rectangle to click, so the tree is opened out first.
    tree->expandAll();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(category).center());
    QCOMPARE(tree->currentItem(), category);
  }

 private slots:
  void init() {
    dir_ = std::make_unique<test::TempDir>();
    const std::string reader = dir_->path();
    // The window asks this callable for the reader's folder. The lambda holds its own copy of the
    // path and so does not depend on dir_.
    window_ = std::make_unique<RecordingWindow>([reader] { return reader; });
    window_->show();
    // Focus, geometry and mouse tests need a window that is really on the screen, not just one
    // that was told to show.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  void cleanup() {
    // The window goes first, while the folder its fields point to still exists.
    window_.reset();
    dir_.reset();
  }

  // What FormShow puts in place; the rest of each control is the design's
  // (everyControlStandsAsTheDesignHasIt).
  void windowFrameTabsAndFont() {
    QCOMPARE(window_->windowTitle(), Q(kWindowDesign.caption));
    // The outer size, frame included, centred on the screen.
    QCOMPARE(window_->frameGeometry().center(), window_->screen()->availableGeometry().center());
    auto* pages = Find<QTabWidget>("pcMain");
    QCOMPARE(static_cast<std::size_t>(pages->count()), ChildrenOf("pcMain").size());
    QCOMPARE(pages->currentIndex(), 0);  // FormShow brought the first tab to front
    QCOMPARE(window_->font().pixelSize(), kWindowDesign.fontPixelHeight);
    // QFontInfo tells the font actually found, not the one asked for. Which one that is depends on
    // the machine's fonts, so either the design's family or a WenQuanYi one is accepted.
    QVERIFY(QFontInfo(window_->font()).family().contains("WenQuanYi") ||
            QFontInfo(window_->font()).family() == Q(kWindowDesign.fontFamily));
  }

  // The first field shows what the callable from init() returned, the second the same with
  // "/local" added. No such folder has been made here, so filling in the address does not depend
  // on its existence.
  void theReaderFieldsShowTheReadersPlace() {
    QCOMPARE(Find<QLineEdit>("edtSSReader")->text(), Q(dir_->path()));
    QCOMPARE(Find<QLineEdit>("edtAddr")->text(), Q(dir_->path() + "/local"));
  }

  void editorTabTreeAndGridBeforeAnAddressIsApplied() {
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    QCOMPARE(Find<QTreeWidget>("tvDir")->topLevelItemCount(), 0);
    auto* grid = Find<QTableView>("sgBooks");
    // With nothing loaded the grid has four rows; the tests on walking past the last row rely on
    // that number.
    QCOMPARE(grid->model()->rowCount(), 4);
    for (int c = 0; c < static_cast<int>(editor::kGridColumns); ++c) {
      QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(),
               Q(editor::GridTitles[static_cast<std::size_t>(c)]));
    }
    QVERIFY(grid->showGrid());
  }

  void memosAndLinks() {
    // The design's texts break lines with CR LF, while toPlainText() gives "\n" alone, so the
    // expected text is converted before the comparison.
    QCOMPARE(Find<QPlainTextEdit>("memHistory")->toPlainText(),
             Q(HistoryText()).replace("\r\n", "\n"));
    QCOMPARE(Find<QPlainTextEdit>("memHelp")->toPlainText(), Q(HelpText()).replace("\r\n", "\n"));
    QVERIFY(Find<QPlainTextEdit>("memHelp")->isReadOnly());
    for (const ControlDesign& control : FormControls()) {
      if (control.kind != ControlKind::kLink) continue;
      auto* link = Find<QLabel>(control.name.data());
      QVERIFY(link->font().underline());
      QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
  }

  void aFailingReaderPathLeavesTheEditorTabInFront() {
    // A window of its own, because init() has already opened window_ with a callable that
    // succeeds. Here the callable throws while the window starts up.
    RecordingWindow window([]() -> std::string { throw Error("Invalid data type for 'Path'"); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.errors, std::vector<std::string>{"Invalid data type for 'Path'"});
    // The error stops the start before the first tab is brought to front and before the address is
    // filled in. What remains is the design's state: page 1 and the design's address. The grid's
    // titles are there all the same.
    QCOMPARE(window.findChild<QTabWidget*>("pcMain")->currentIndex(), 1);
    QCOMPARE(window.findChild<QTabWidget*>("pcMain")->currentWidget()->objectName(),
             Q(NameOf(kDesignTimePage)));
    QCOMPARE(window.findChild<QLineEdit*>("edtAddr")->text(), Q(kDesignTimeAddress));
    QCOMPARE(window.findChild<QLineEdit*>("edtAddr")->text(), Q(FindControl("edtAddr")->caption));
    QCOMPARE(
        window.findChild<QTableView*>("sgBooks")->model()->headerData(0, Qt::Horizontal).toString(),
        QString("书名"));
  }

  // Goes through the design's table and holds each widget against its entry, so a control added to
  // the design is checked without a change here. The checks after the switch apply by alignment,
  // visibility and font whatever the kind.
  void everyControlStandsAsTheDesignHasIt() {
    QCOMPARE(window_->objectName(), Q(kWindowDesign.name));
    QCOMPARE(window_->frameGeometry().size(), QSize(kWindowDesign.width, kWindowDesign.height));
    auto* pages = Find<QTabWidget>("pcMain");
    for (const ControlDesign& control : FormControls()) {
      QWidget* widget = WidgetOf(control);
      const QString caption = Q(control.caption);
      switch (control.kind) {
        case ControlKind::kTabSheet:
          // A sheet's caption belongs to the tab control, which is asked by the sheet's index.
          QCOMPARE(pages->tabText(pages->indexOf(widget)), caption);
          break;
        case ControlKind::kLabel:
          // The find bar's count is the form's text from the first show on.
          if (control.name == NameOf(TextControl::lblFindCount)) {
            QCOMPARE(widget->property("text").toString(), QString("显示 0 / 0 本"));
            break;
          }
          // All other labels are checked against their caption, as links and buttons are.
          [[fallthrough]];
        case ControlKind::kLink:
        case ControlKind::kButton:
          // Read as a property, because QLabel and the button classes both have "text" but no
          // common base class that offers it.
          QCOMPARE(widget->property("text").toString(), caption);
          break;
        case ControlKind::kCheckBox:
          QCOMPARE(widget->property("text").toString(), caption);
          QCOMPARE(qobject_cast<QCheckBox*>(widget)->isChecked(), control.checked);
          break;
        case ControlKind::kMemo:
          QVERIFY(qobject_cast<QPlainTextEdit*>(widget)->isReadOnly());
          QCOMPARE(qobject_cast<QPlainTextEdit*>(widget)->verticalScrollBarPolicy(),
                   control.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
          break;
        default:
          break;
      }
      // Only an unaligned control keeps the design's rectangle. An aligned one gets its position
      // and stretched side from the layout, so further down just its fixed side is compared: the
      // height for top and bottom, the width for left.
      if (control.align == Align::kNone && control.kind != ControlKind::kTabSheet) {
        QCOMPARE(widget->geometry(), QRect(control.place.left, control.place.top,
                                           control.place.width, control.place.height));
      }
      if (control.align == Align::kTop || control.align == Align::kBottom) {
        QCOMPARE(widget->height(), control.place.height);
      }
      // Tab sheets other than the front one are hidden by their tab control.
      if (control.kind != ControlKind::kTabSheet) QCOMPARE(widget->isHidden(), control.hidden);
      if (control.align == Align::kLeft) QCOMPARE(widget->width(), control.place.width);
      // A pixel height of 0 means the entry sets no font of its own, and nothing is compared.
      if (control.font.pixelHeight) {
        QCOMPARE(widget->font().pixelSize(), control.font.pixelHeight);
        QCOMPARE(widget->font().bold(), control.font.bold);
      }
    }
    // Each tab sheet's tab order, as the design gives it.
    for (const ControlDesign* sheet : ChildrenOf("pcMain")) {
      const std::vector<const ControlDesign*> order = TabOrderOf(sheet->name);
      // Compares neighbours, so n controls give n - 1 checks, and a sheet with none or one gives
      // none. Where Tab goes from the last control is not checked here.
      for (std::size_t i = 1; i < order.size(); ++i) {
        QCOMPARE(NextTabStop(WidgetOf(*order[i - 1])), WidgetOf(*order[i]));
      }
    }
    QCOMPARE(Find<QTreeWidget>("tvDir")->indentation(), kTreeIndent);
    auto* grid = Find<QTableView>("sgBooks");
    for (std::size_t c = 0; c < kGridDesign.columnWidths.size(); ++c) {
      QCOMPARE(grid->columnWidth(static_cast<int>(c)), kGridDesign.columnWidths[c]);
    }
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), kGridDesign.rowHeight);
  }

  void eachControlReachesItsCommand() {
    // The recording window answers a folder request with chosenFolder and notes the prompt, so no
    // dialog opens and two clicks leave two prompts.
    window_->chosenFolder = "/media/books";
    QTest::mouseClick(Find<QPushButton>("btnBook"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>("edtBook")->text(), QString("/media/books"));
    window_->chosenFolder = "/opt/reader";
    QTest::mouseClick(Find<QPushButton>("btnSSReader"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>("edtSSReader")->text(), QString("/opt/reader"));
    QCOMPARE(window_->prompts.size(), std::size_t{2});

    // A folder that does not exist makes the command end in a notice, which shows that the button
    // reached it without any books being needed.
    Find<QLineEdit>("edtBook")->setText(Q(dir_->path() + "/none"));
    QTest::mouseClick(Find<QPushButton>("Button2"), Qt::LeftButton);
    QCOMPARE(window_->notices.back(), "目录:" + dir_->path() + "/none不存在！");

    Find<QTabWidget>("pcMain")->setCurrentIndex(4);
    QTest::mouseClick(Find<QLabel>("Label2"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>("Label6"), Qt::LeftButton);
    // The links are noted in the order of the clicks and not opened.
    QCOMPARE(window_->links,
             (std::vector<std::string>{"mailto:report@shelvix.org?subject=Shelvix报告",
                                       "https://shelvix.org/"}));

    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    QTest::mouseClick(Find<QPushButton>("btnApplyAddress"), Qt::LeftButton);
    // The library is not written yet, so the same button that succeeds below first reports the
    // missing folder.
    QCOMPARE(window_->notices.back(), "目录:" + dir_->path() + "/local不存在！");

    MakeLibrary();
    ChooseCategory();
    auto* grid = Find<QTableView>("sgBooks");
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QString("420"));

    // The change is only in the model, not in the file, so btnCancel has to bring back the title
    // that was loaded.
    grid->model()->setData(grid->model()->index(0, 0), "改了");
    QTest::mouseClick(Find<QPushButton>("btnCancel"), Qt::LeftButton);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("射雕"));
    QVERIFY(window_->errors.empty());
  }

  void saveRightAfterTypingSavesTheTypedText() {
    const QModelIndex author = OpenAuthorCellOfTianlong();
    // The cast fails when the click did not open the cell, as the focus would then be on another
    // kind of widget.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "Jin ");
    // Chinese arrives from the input method as one committed string.
    QInputMethodEvent chinese;
    chinese.setCommitString("金庸");
    QApplication::sendEvent(editor, &chinese);
    // No Enter and no other cell: the model already holds the text.
    QCOMPARE(author.data().toString(), QString("Jin 金庸"));
    QTest::mouseClick(Find<QPushButton>("btnSave"), Qt::LeftButton);
    // The comparison is by bytes, so it covers the GBK encoding, the CR LF line ends and the
    // untouched first record along with the new author.
    QCOMPARE(test::ReadBytes(dir_->path() + "/local/xs/wx.dat"),
             test::Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420|Jin 金庸|0||\r\n"));
  }

  void escInACellGivesBackItsTextFromBeforeTheEdit() {
    const QModelIndex author = OpenAuthorCellOfTianlong();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "XYZ");
    // The typed text is in the model before the edit is over, so Esc has to undo what was already
    // written there and not merely close the editor.
    QCOMPARE(author.data().toString(), QString("XYZ"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(author.data().toString(), QString());
    // A save after Esc writes the catalog as it was.
    QTest::mouseClick(Find<QPushButton>("btnSave"), Qt::LeftButton);
    QCOMPARE(test::ReadBytes(dir_->path() + "/local/xs/wx.dat"),
             test::Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
    // The next edit begins from what the cell holds then.
    auto* grid = Find<QTableView>("sgBooks");
    // The focus goes back to the grid itself, so that the next key starts an edit instead of going
    // to the save button.
    grid->setFocus();
    // The "j" typed on the grid opens the editor and becomes its first character. The editor then
    // has the focus and takes "in", which makes "jin".
    QTest::keyClicks(grid, "j");
    QTest::keyClicks(QApplication::focusWidget(), "in");
    QCOMPARE(author.data().toString(), QString("jin"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(0);  // the editor closes after its last event
    // The text to give back is now "jin" from the edit just finished, not the empty author the
    // file was loaded with.
    QTest::keyClicks(grid, "Z");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(author.data().toString(), QString("jin"));
    QCOMPARE(FocusedControl(), grid);
  }

  // A saved "|" would shift the record's later fields, a line break split it.
  void theGridRefusesFieldBreaksAsTheyAreTypedOrPasted() {
    const QModelIndex author = OpenAuthorCellOfTianlong();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "Jin|Yong");
    QCOMPARE(editor->text(), QString("JinYong"));
    QCOMPARE(author.data().toString(), QString("JinYong"));
    // Typing inside the text keeps the cursor where it types.
    editor->setCursorPosition(3);
    // The cursor is at 3, after "Jin". Were it to jump to the end when the "|" is dropped, the "b"
    // would land there and the text would be "JinaYongb".
    QTest::keyClicks(editor, "a|b");
    QCOMPARE(editor->text(), QString("JinabYong"));
    // Two Backspaces remove "b" and "a" only if the cursor now stands at 5, right behind them.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QString("JinYong"));
    // Of these six characters the two "|", the CR and the LF are dropped. Two remain, so the
    // cursor moves from 3 to 5.
    QApplication::clipboard()->setText("|金\r\n庸|");
    editor->paste();
    QCOMPARE(editor->text(), QString("Jin金庸Yong"));
    QCOMPARE(editor->cursorPosition(), 5);
    QCOMPARE(author.data().toString(), QString("Jin金庸Yong"));
    // Text that reaches the model by another way is kept the same way.
    Find<QTableView>("sgBooks")->model()->setData(author.siblingAtColumn(5), "2024|01\n");
    QTest::mouseClick(Find<QPushButton>("btnSave"), Qt::LeftButton);
    // The sixth field went in as "2024|01" with a line break and is stored as 202401, so the
    // record keeps its number of fields and its single line.
    QCOMPARE(
        test::ReadBytes(dir_->path() + "/local/xs/wx.dat"),
        test::Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420|Jin金庸Yong|0|202401|\r\n"));
  }

  void qtDialogsSpeakChinese() {
    QVERIFY(UseChineseQtTexts(*QCoreApplication::instance()));
    // Built after the Chinese texts are installed, so that the standard buttons have them from the
    // start.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("确定"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
  }

  void theFolderDialogOpensAtTheDesktopElseAtHome() {
    const test::TempDir home;
    // HOME and the configuration folder both point into the temporary folder, so the user's own
    // desktop setting cannot change the result. `home` is declared first and therefore outlives
    // the two variables.
    const test::ScopedEnvironment homeVariable("HOME", home.path());
    const test::ScopedEnvironment config("XDG_CONFIG_HOME", home / "config");
    QCOMPARE(FolderDialogStart(), Q(home.path()));  // no desktop folder yet
    home.MakeDirs("Desktop");
    QCOMPARE(FolderDialogStart(), Q(home / "Desktop"));
    // The desktop the user's directories name.
    home.Write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n");
    // The folder named in the file does not exist yet. The answer is then the home folder, not
    // "Desktop", although that one exists.
    QCOMPARE(FolderDialogStart(), Q(home.path()));
    home.MakeDirs("桌面");
    QCOMPARE(FolderDialogStart(), Q(home / "桌面"));
  }

  // Qt's own dialog in Chinese, not a desktop's in the system's language.
  void theFolderDialogIsQtsOwnInChinese() {
    QVERIFY(UseChineseQtTexts(*QCoreApplication::instance()));
    // A plain MainWindow, because the recording one would answer the request without opening the
    // dialog.
    MainWindow window([] { return std::string(); });
    const test::TempDir home;
    const test::ScopedEnvironment homeVariable("HOME", home.path());
    home.MakeDirs("书");
    QString title;
    bool qtsOwn = false;
    QStringList buttons;
    // BrowseForFolder blocks in the dialog's own event loop. The timer is set before the call and
    // fires inside that loop, where the dialog is the active modal widget; the results are checked
    // after the call returns.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      title = dialog->windowTitle();
      qtsOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
      for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible()) buttons << button->text();
      }
      dialog->selectFile(Q(home / "书"));
      // accept() is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    QCOMPARE(window.BrowseForFolder("请选择超星图书文件的路径："), home / "书");
    QCOMPARE(title, QString("请选择超星图书文件的路径："));
    QVERIFY(qtsOwn);
    QVERIFY2(buttons.contains("取消"), qPrintable(buttons.join(' ')));
  }

  void pathFieldsKeepTheirEndClearOfTheBrowseButtons() {
    const std::string longPath = dir_->path() + "/wine/drive_c/Program Files/SSReader";
    for (const auto& [field, button] :
         {std::pair{"edtBook", "btnBook"}, std::pair{"edtSSReader", "btnSSReader"}}) {
      auto* edit = Find<QLineEdit>(field);
      QCOMPARE(edit->textMargins().right(), RightMarginOf(field));
      edit->setText(Q(longPath));
      // Moves the cursor to the end without selecting, so that the end of the path is the part
      // that has to be visible.
      edit->end(false);
      edit->repaint();  // which scrolls the text to the cursor
      // The cursor, after the last character, stands left of the button;
      // its rectangle reaches a few pixels to either side of it.
      const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      // The cursor rectangle is relative to the field, so the field's x is added. The comparison
      // with the button's x holds because field and button are placed in the same parent.
      QVERIFY2(edit->x() + cursor.center().x() < Find<QWidget>(button)->x(), field);
    }
    // No margin is kept free in the address field, unlike in the two fields above.
    QCOMPARE(Find<QLineEdit>("edtAddr")->textMargins().right(), 0);
  }

  void enterAppliesTheAddressAndPressesTheFocusedButton() {
    MakeLibrary();
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    auto* address = Find<QLineEdit>("edtAddr");
    address->setFocus();
    // Return in the address field does the work of btnApplyAddress: the library appears in the
    // tree.
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(Find<QTreeWidget>("tvDir")->topLevelItemCount(), 1);
    QVERIFY(window_->notices.empty());

    address->setText(Q(dir_->path() + "/none"));
    auto* apply = Find<QPushButton>("btnApplyAddress");
    apply->setFocus();
    QTest::keyClick(apply, Qt::Key_Return);
    // The whole list is compared, so one key press has to give exactly one notice and not apply
    // the address twice.
    QCOMPARE(window_->notices, std::vector<std::string>{"目录:" + dir_->path() + "/none不存在！"});

    Find<QTabWidget>("pcMain")->setCurrentIndex(0);
    auto* browse = Find<QPushButton>("btnBook");
    browse->setFocus();
    // Key_Enter is the key of the number pad, a different code from Key_Return above; both have to
    // press the button.
    QTest::keyClick(browse, Qt::Key_Enter);
    QCOMPARE(window_->prompts, std::vector<std::string>{std::string(kBookFolderPrompt)});
  }

  void tabWalksTheGridsCellsAndLeavesAfterTheLast() {
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    auto* grid = Find<QTableView>("sgBooks");
    QAbstractItemModel* model = grid->model();
    const int lastRow = model->rowCount() - 1;
    const int lastColumn = model->columnCount() - 1;
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, lastColumn));
    // Sent to whatever has the focus, since that may be the cell's editor and not the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(grid->currentIndex(), model->index(1, 0));  // on to the next row
    QCOMPARE(FocusedControl(), grid);

    grid->setCurrentIndex(model->index(lastRow, lastColumn));
    // From the last cell Tab leaves the grid for the next control, and the current cell stays
    // where it was instead of starting over at the top.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(FocusedControl() != grid);
    QCOMPARE(grid->currentIndex(), model->index(lastRow, lastColumn));

    grid->setFocus();
    grid->setCurrentIndex(model->index(0, 0));
    // Qt reports Shift+Tab as Key_Backtab. From the first cell it goes back to the control before
    // the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusedControl(), Find<QWidget>("tvDir"));
  }

  void ctrlTabTurnsTheTabsFromAnyControl() {
    auto* pages = Find<QTabWidget>("pcMain");
    pages->setCurrentIndex(1);
    auto* grid = Find<QTableView>("sgBooks");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, 1));  // a cell's editor has the focus
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 2);
    Find<QWidget>("memHelp")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pages->currentIndex(), 2);
    pages->setCurrentIndex(4);
    // Page 4 is the last one, so the next is page 0 again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pages->currentIndex(), 0);
  }

  void atItsMinimumSizeNoControlIsCutOff() {
    const QSize minimum = window_->minimumSize();
    // A minimum above the design's size would keep the window from ever having that size.
    QVERIFY(minimum.width() <= kWindowDesign.width && minimum.height() <= kWindowDesign.height);
    // Qt raises a size below the minimum to the minimum, which puts the window at its smallest.
    window_->resize(1, 1);
    QCOMPARE(window_->size(), minimum);
    auto* pages = Find<QTabWidget>("pcMain");
    for (const ControlDesign* sheet : ChildrenOf("pcMain")) {
      // A sheet is brought to front and its pending events are handled before anything is
      // measured; the places of a sheet that was not shown yet may still be old.
      pages->setCurrentWidget(Find<QWidget>(sheet->name.data()));
      QWidget* room = pages->currentWidget();
      QApplication::processEvents();
      for (const ControlDesign& control : FormControls()) {
        if (SheetOf(control) != sheet->name || control.kind == ControlKind::kTabSheet) continue;
        QWidget* widget = WidgetOf(control);
        // Controls can sit inside panels, so the top left corner is mapped to the sheet and not
        // read from the widget's own geometry.
        const QRect place(widget->mapTo(room, QPoint()), widget->size());
        QVERIFY2(room->rect().contains(place),
                 qPrintable(Q(control.name.empty() ? control.caption : control.name)));
        // A control squeezed to no width or no height could still lie within the sheet, so its
        // size is checked on its own.
        QVERIFY2(!widget->size().isEmpty(), control.name.data());
      }
    }
    // The widest control lies right at the edge: a narrower window would cut it.
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* warning = WidgetOf(*ChildrenOf("ToolBar1").back());
    // Equality, not "at most": left edge plus width is exactly the sheet's width, so the minimum
    // is as narrow as it can be.
    QCOMPARE(warning->mapTo(pages->currentWidget(), QPoint()).x() + warning->width(),
             pages->currentWidget()->width());
  }

  // A right click on a category opens "恢复备份…", and its dialog lists the
  // catalog's backups; "恢复" puts the chosen one back into the file and the
  // grid. A library has no such menu.
  void aCategorysContextMenuRestoresABackup() {
    // Backups are kept below the data home, so with one of its own the test finds only the backups
    // it made.
    const test::ScopedDataHome dataHome(*dir_ / "data");
    MakeLibrary();
    const std::string catalog = *dir_ / "local/xs/wx.dat";
    const std::string first = test::ReadBytes(catalog);
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    ChooseCategory();
    auto* grid = Find<QTableView>("sgBooks");
    QVERIFY(grid->model()->setData(grid->model()->index(0, 0), "改过", Qt::EditRole));
    // Saving over the changed catalog leaves one backup, holding the bytes kept in `first`.
    QTest::mouseClick(Find<QPushButton>("btnSave"), Qt::LeftButton);
    QCOMPARE(ListBackups(catalog).size(), std::size_t{1});

    auto* tree = Find<QTreeWidget>("tvDir");
    QTreeWidgetItem* library = tree->topLevelItem(0);
    QTreeWidgetItem* category = library->child(0);
    // The library is made current on purpose: the check near the end shows that the menu request
    // itself moved the selection to the category.
    tree->setCurrentItem(library);
    emit tree->customContextMenuRequested(tree->visualItemRect(library).center());
    QVERIFY(!QApplication::activePopupWidget());

    QString menuItem;
    QString title;
    QStringList rows;
    QStringList buttons;
    // Asking for the menu blocks until the menu and the dialog behind it are done. Both answers
    // are therefore set up beforehand, the menu's here and the dialog's in the poll below.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      // The restore, wherever it stands among the catalog's commands.
      const auto items = CatalogMenu();
      const int restore = static_cast<int>(
          std::ranges::find(items, kRestoreMenuCaption, &MenuItemDesign::caption) - items.begin());
      menuItem = menu->actions().value(restore)->text();
      // A fresh menu has no item marked, so the first Down marks item 0 and item n takes n + 1
      // presses: three for the restore at index 2.
      for (int i = 0; i <= restore; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    // The dialog comes up once the menu is gone.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (!dialog || dialog->objectName() != "dlgRestore") return;
      // Stopped before the click, because the click can run further events, in which the timer
      // would fire again on the same dialog.
      poll.stop();
      title = dialog->windowTitle();
      auto* list = dialog->findChild<QListWidget*>("lstBackups");
      for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
      for (auto* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
      QTest::mouseClick(dialog->findChild<QPushButton*>("btnRestore"), Qt::LeftButton);
    });
    poll.start(10);
    // Taken before the restore, so that it describes the same backups the dialog lists when it
    // opens.
    const std::vector<std::string> listed = BackupRows(ListBackups(catalog));
    window_->answerYes = true;  // the question before the file is replaced
    emit tree->customContextMenuRequested(tree->visualItemRect(category).center());

    QCOMPARE(window_->questions.size(), std::size_t{1});
    QCOMPARE(window_->notices.size(), std::size_t{1});  // the word when it is done
    QCOMPARE(menuItem, Q(kRestoreMenuCaption));
    QCOMPARE(tree->currentItem(), category);
    QCOMPARE(title, QString("恢复备份"));
    QCOMPARE(rows, QStringList{Q(listed.front())});
    // The order of dialog buttons depends on the desktop's style, so they are sorted before the
    // comparison.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"取消", "恢复"}));
    QCOMPARE(test::ReadBytes(catalog), first);
    // The title comes from the reloaded catalog: the grid has to follow the file, not just the
    // file the backup.
    QCOMPARE(grid->model()->data(grid->model()->index(0, 0)).toString(), QString("射雕"));
  }

  // "提示" with 是 and 否, 否 the default: Enter says no, 是 says yes.
  void theQuestionBoxDefaultsToNo() {
    MainWindow window([] { return std::string(); });
    // The first round presses Return and expects no, the second clicks Yes. A box that always gave
    // the same answer would fail one of them.
    for (const bool yes : {false, true}) {
      QString title, text;
      QStringList buttons;
      QString defaultButton;
      // Set before AskYesNo, which blocks until the box is answered; the timer then runs in the
      // box's event loop.
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        defaultButton = box->defaultButton()->text();
        if (yes) {
          box->button(QMessageBox::Yes)->click();
        } else {
          QTest::keyClick(box, Qt::Key_Return);
        }
      });
      QCOMPARE(window.AskYesNo("仍要替换这个书目吗？"), yes);
      QCOMPARE(title, QString("提示"));
      QCOMPARE(text, QString("仍要替换这个书目吗？"));
      buttons.sort();
      QCOMPARE(buttons, (QStringList{"否", "是"}));
      QCOMPARE(defaultButton, QString("否"));
    }
  }

  // "提示" with 是, 否 and 取消, 是 the default: Enter says yes, Escape
  // cancels.
  void theThreeWayQuestionBoxDefaultsToYes() {
    MainWindow window([] { return std::string(); });
    for (const auto& [key, answer] :
         {std::pair{Qt::Key_Return, Answer::kYes}, std::pair{Qt::Key_Escape, Answer::kCancel},
          std::pair{Qt::Key_N, Answer::kNo}}) {
      QStringList buttons;
      // `key = key` gives the lambda a plain copy of the structured binding; the strings collected
      // for the checks are still captured by reference.
      QTimer::singleShot(0, [&, key = key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        // No is clicked by its button, while Return and Escape go to the box as keys to show what
        // it does with them by itself.
        if (key == Qt::Key_N) {
          box->button(QMessageBox::No)->click();
        } else {
          QTest::keyClick(box, key);
        }
      });
      QCOMPARE(window.AskYesNoCancel("是否保留这些编辑？"), answer);
      buttons.sort();
      QCOMPARE(buttons, (QStringList{"取消", "否", "是"}));
    }
  }

  void messageBoxesAreWideEnoughForTheirTitle() {
    MainWindow window([] { return std::string(); });
    // The two calls are wrapped as functions so that both boxes go through the same checks.
    for (const auto& [show, title] :
         {std::pair<std::function<void()>, QString>{[&] { window.ShowNotice("x"); }, "提示"},
          std::pair<std::function<void()>, QString>{[&] { window.ShowErrorBox("x"); },
                                                    "Shelvix"}}) {
      int width = 0;
      QString shownTitle;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Measured while the box is open; accept() below then ends the blocking call.
        width = box->width();
        shownTitle = box->windowTitle();
        box->accept();
      });
      show();
      QCOMPARE(shownTitle, title);
      // A title bar spends about 100 px on its icon and buttons.
      QVERIFY2(width >= window.fontMetrics().horizontalAdvance(title) + 120, qPrintable(title));
    }
  }

  // The form decides: closed while a command shows its notice, the window
  // stays until the command is over, then goes.
  void aCloseDuringACommandWaitsForItsEnd() {
    // Closes the window from inside the notice, which is while the command that shows it is still
    // running.
    struct ClosedDuringNotice : RecordingWindow {
      using RecordingWindow::RecordingWindow;
      void ShowNotice(const std::string& text) override {
        RecordingWindow::ShowNotice(text);
        // close() returns false when the window refuses the close event, which is how the delay
        // shows.
        closedAtOnce = close();
        shownMeanwhile = isVisible();
      }
      // Both flags start with the values that fail the test, so a notice that never comes cannot
      // pass for a delayed close.
      bool closedAtOnce = true;
      bool shownMeanwhile = false;
    } window([] { return std::string(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QLineEdit*>("edtBook")->setText(Q(dir_->path() + "/none"));
    QTest::mouseClick(window.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    QCOMPARE(window.notices.size(), std::size_t{1});
    QVERIFY(!window.closedAtOnce);
    QVERIFY(window.shownMeanwhile);
    // The click returns once the command is over, and by then the delayed close has taken effect
    // without a second request.
    QVERIFY(!window.isVisible());
  }

  void ctrlFShowsTheFindBarWhichNarrowsTheRowsAndEscRestoresThem() {
    MakeLibrary();
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    ChooseCategory();
    auto* grid = Find<QTableView>("sgBooks");
    auto* bar = Find<QWidget>("pnlFind");
    // Kept to check at the end that the grid gets back exactly the room the bar took.
    const int gridHeight = grid->height();
    QVERIFY(bar->isHidden());

    // The key goes to the tree and not the grid, since the shortcut has to work from other
    // controls of the sheet as well.
    QTest::keyClick(Find<QTreeWidget>("tvDir"), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    auto* field = Find<QLineEdit>("edtFind");
    QCOMPARE(QApplication::focusWidget(), field);
    // Lets the layout run; until then the grid still has its old height.
    QTest::qWait(0);
    QVERIFY(grid->height() < gridHeight);  // the bar stands under the grid
    QVERIFY(bar->geometry().top() >=
            grid->mapTo(bar->parentWidget(), QPoint(0, grid->height())).y());
    // "420" is found in the third field of 天龙 and nowhere in 射雕, so one of the two rows is left.
    QTest::keyClicks(field, "420");
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("天龙"));
    QCOMPARE(Find<QLabel>("lblFindCount")->text(), QString("显示 1 / 2 本"));
    // Enter and F3 step through the rows with the focus in the bar, where
    // the next key goes on typing.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(FocusedControl(), field);
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(grid->currentIndex().row(), 1);  // 天龙 stays the current book
    // F3 goes on from row 1, the last, and comes round to row 0. The two Shift+F3 below go from 0
    // round to 1 and then back to 0.
    QTest::keyClick(field, Qt::Key_F3);
    QCOMPARE(FocusedControl(), field);
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(grid->currentIndex().row(), 1);
    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("射雕"));
    // Still empty, so none of the F3 presses reached the field as text.
    QCOMPARE(field->text(), QString());

    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(bar->isHidden());
    QCOMPARE(FocusedControl(), grid);
    QCOMPARE(grid->model()->rowCount(), 2);
    QCOMPARE(Find<QLabel>("lblFindCount")->text(), QString("显示 2 / 2 本"));
    QTest::qWait(0);
    QCOMPARE(grid->height(), gridHeight);

    // From the tabs as from the sheet; the close button gives the focus
    // back to the grid too.
    QTabBar* tabs = Find<QTabWidget>("pcMain")->tabBar();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QCOMPARE(FocusedControl(), field);
    QTest::mouseClick(Find<QPushButton>("btnFindClose"), Qt::LeftButton);
    QVERIFY(bar->isHidden());
    QCOMPARE(FocusedControl(), grid);
    // Not on another tab.
    Find<QTabWidget>("pcMain")->setCurrentIndex(0);
    // The key goes to the tab bar as before; only the front sheet differs, and the bar stays
    // closed.
    QTest::keyClick(tabs, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isHidden());
  }

  void aTitleClickSortsAndShowsTheDirection() {
    MakeLibrary();
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    ChooseCategory();
    auto* grid = Find<QTableView>("sgBooks");
    QHeaderView* titles = grid->horizontalHeader();
    // The middle of the title of column 2, in the coordinates of the header's viewport, where the
    // click is sent.
    const QPoint pages(titles->sectionViewportPosition(2) + titles->sectionSize(2) / 2,
                       titles->height() / 2);
    QVERIFY(!titles->isSortIndicatorShown());
    // The arrow as Windows draws it: up for ascending.
    const struct {
      const char* first;
      bool shown;
      // Three clicks make a full round: ascending puts 300 first, descending 420, and the third
      // brings back the file's order and takes the arrow away.
      bool ascending;
    } clicks[] = {{"射雕", true, true}, {"天龙", true, false}, {"射雕", false, true}};
    for (const auto& click : clicks) {
      QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, pages);
      QCOMPARE(grid->model()->index(0, 0).data().toString(), QString(click.first));
      QCOMPARE(titles->isSortIndicatorShown(), click.shown);
      if (click.shown) {
        QCOMPARE(titles->sortIndicatorSection(), 2);
        QCOMPARE(ArrowPointsUp(*titles, 2), click.ascending);
      }
    }
  }

  // Whether the sort arrow drawn in a column's title points up: the rows of
  // the rightmost mark in the title (the arrow) widen downwards.
  static bool ArrowPointsUp(QHeaderView& titles, int section) {
    // Reads the arrow from a picture of the header. Widget coordinates are used as picture pixels,
    // which agree at a device pixel ratio of 1. Having parameters, this slot is not run as a test.
    const QImage shown = titles.grab().toImage();
    const int left = titles.sectionViewportPosition(section);
    const int right = left + titles.sectionSize(section) - 2;  // inside the border
    // Taken near the top right corner, away from the title's text and the arrow, as the colour the
    // other pixels are held against.
    const QRgb background = shown.pixel(right - 1, 1);
    const auto dark = [&](int x, int y) {
      // A pixel counts as dark when it is more than 60 grey levels below the background: on a
      // background of 240, anything under 180.
      return qGray(shown.pixel(x, y)) + 60 < qGray(background);
    };
    // Inside the title's border lines.
    const int top = 2;
    const int bottom = shown.height() - 3;
    const auto darkColumn = [&](int x) {
      for (int y = top; y <= bottom; ++y) {
        if (dark(x, y)) return true;
      }
      return false;
    };
    // Goes left from the right edge to the first dark column, then on through the dark columns
    // next to it up to the first gap. The title's text lies beyond that gap and is not measured.
    int end = right;
    while (end > left && !darkColumn(end)) --end;
    int start = end;
    while (start > left && darkColumn(start - 1)) --start;
    std::vector<int> widths;
    for (int y = top; y <= bottom; ++y) {
      int width = 0;
      // Each dark pixel adds 1, so `width` is the number of dark pixels in this row of the mark;
      // rows without any are left out.
      for (int x = start; x <= end; ++x) width += dark(x, y);
      if (width > 0) widths.push_back(width);
    }
    // Row widths of 1, 3, 5, 7 mean an arrow pointing up, and 7, 5, 3, 1 one pointing down. A
    // title without a mark gives false as well, so the caller first checks that an arrow is shown.
    return widths.size() >= 2 && widths.front() < widths.back();
  }

  void aCatalogsContextMenuHasTheCsvCommands() {
    MakeLibrary();
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    // The address is applied but no category chosen, so the checks at the end can tell that the
    // menu request selected it and filled the grid.
    QTest::mouseClick(Find<QPushButton>("btnApplyAddress"), Qt::LeftButton);
    auto* tree = Find<QTreeWidget>("tvDir");
    tree->expandAll();
    QTreeWidgetItem* category = tree->topLevelItem(0)->child(0);
    QStringList captions;
    // The timer fires inside the menu's own event loop, and closing the menu there lets the
    // blocked request below return. If no menu opens, the captions stay empty and the comparison
    // fails.
    QTimer::singleShot(50, [&captions] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (const QAction* action : menu->actions()) captions << action->text();
        menu->close();
      }
    });
    emit tree->customContextMenuRequested(tree->visualItemRect(category).center());
    QCOMPARE(captions, (QStringList{"导出为CSV(&E)…", "从CSV导入(&I)…", Q(kRestoreMenuCaption),
                                    Q(kCheckMenuCaption)}));
    // The entry clicked is the one the commands act on.
    QCOMPARE(tree->currentItem(), category);
    QCOMPARE(Find<QTableView>("sgBooks")->model()->rowCount(), 2);
  }

  void theGridsContextMenuOpensTheFindBar() {
    MakeLibrary();
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    ChooseCategory();
    auto* grid = Find<QTableView>("sgBooks");
    QStringList captions;
    QTimer::singleShot(50, [&captions] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (const QAction* action : menu->actions()) captions << action->text();
        // Triggers the first entry directly; the caption check below makes sure that this was the
        // find command.
        menu->actions().front()->trigger();
        menu->close();
      }
    });
    emit grid->customContextMenuRequested(grid->visualRect(grid->model()->index(1, 2)).center());
    // In a menu text the part after the tab is the shortcut shown at the right.
    QCOMPARE(captions.value(0), QString("查找(&F)…\tCtrl+F"));
    QVERIFY(Find<QWidget>("pnlFind")->isVisible());
    // The closed menu hands the focus back when the event loop gets to it,
    // which a loaded machine may not have done yet.
    QTRY_COMPARE(QApplication::focusWidget(), Find<QLineEdit>("edtFind"));
  }

  void rowsCannotBeAddedRemovedOrMoved() {
    auto* grid = Find<QTableView>("sgBooks");
    QAbstractItemModel* model = grid->model();
    // Checks the model's consistency at once and again on its signals for as long as it lives, and
    // reports a violation as a failure of this test.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(!model->insertRows(0, 1));
    QVERIFY(!model->removeRows(0, 1));
    QVERIFY(!model->moveRows({}, 0, 1, {}, 3));
    QVERIFY(!grid->verticalHeader()->isVisible());
    QVERIFY(!grid->verticalHeader()->sectionsMovable());
    QCOMPARE(grid->dragDropMode(), QAbstractItemView::NoDragDrop);
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsDragEnabled));

    // Walking past the last row by keyboard adds none.
    Find<QTabWidget>("pcMain")->setCurrentIndex(1);
    grid->setFocus();
    // Row 3 is the last of the four rows of the unloaded grid, so Down has no row to go to.
    grid->setCurrentIndex(model->index(3, 0));
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(model->rowCount(), 4);
  }
};

}  // namespace shelvix::app

// Supplies main() with a QApplication and runs the test slots. The .moc file has to be included
// below it because the Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_MAIN(shelvix::app::MainWindowTest)
#include "main_window_test.moc"
