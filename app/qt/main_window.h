#pragma once
// MainForm as a Qt window: the controls of the form design, each click and
// each change of the tree or the grid passed on to TMainForm. It holds no
// behaviour and no state of its own.

#include <QWidget>
#include <map>
#include <memory>
#include <string_view>

#include "app/form_design.h"
#include "app/main_form.h"
#include "app/main_form_view.h"

class QSplitter;
class QTreeWidgetItem;

namespace shelvix::app {

class BookGridModel;
class ProgressDialog;

class MainWindow : public QWidget, public MainFormView {
 public:
  explicit MainWindow(ReaderPathSource readerPath, QWidget* parent = nullptr);
  ~MainWindow() override;

  std::string Text(TextControl control) const override;
  void SetText(TextControl control, const std::string& text) override;
  bool Checked(CheckBox box) const override;
  void SetActivePage(Page page) override;
  void ShowTree(const editor::LibraryTree& tree) override;
  void ShowGridTitles(std::span<const std::string_view> titles) override;
  void ShowGridRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
                    std::size_t blankRows) override;
  void ShowSortOrder(std::optional<std::size_t> column, bool descending) override;
  void ShowGridCell(std::size_t row, std::size_t column) override;
  std::optional<std::size_t> CurrentGridRow() const override;
  void SetCurrentGridRow(std::size_t row) override;
  void ShowFindBar(bool shown) override;
  std::string BrowseForFolder(const std::string& prompt) override;
  std::string BrowseForCsvFile(const std::string& title, const std::string& suggestedName) override;
  void OpenLink(const std::string& address) override;
  void OpenFolder(const std::string& nativePath) override;
  void ShowNotice(const std::string& text) override;
  void ShowErrorBox(const std::string& text) override;
  void CloseForm() override;
  bool AskYesNo(const std::string& text) override;
  Answer AskYesNoCancel(const std::string& text) override;
  void ShowProgress(const std::string& summary, const std::string& folder) override;
  bool ProgressCancelled() override;
  void CloseProgress() override;
  std::optional<std::size_t> ChooseBackup(const std::vector<std::string>& rows) override;
  void ShowCheckResult(const CheckResult& result, CheckResultEvents& events) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Builds the controls that stand on `parent` in the design, and theirs.
  void BuildChildren(std::string_view parent, QWidget* widget);
  QWidget* Create(const ControlDesign& control);
  // Puts a new control into its parent as the design places it.
  void Attach(const ControlDesign& control, QWidget* widget, QWidget* parent);
  void SizePanes(const ControlDesign& control, QSplitter* splitter);
  QWidget* CreateTree();
  QWidget* CreateGrid();
  // The form's keys (FormShortcuts), and the find field's edits.
  void AddShortcuts();
  // The form's context menu for the tree entry at `pos`, that entry chosen.
  void ShowTreeMenu(const QPoint& pos);
  // A context menu of the design, named `name`, over `owner` at the screen's
  // point `at`; a chosen command runs in the form.
  void ShowMenu(std::span<const MenuItemDesign> items, const char* name, QWidget* owner,
                const QPoint& at);
  QWidget* Control(std::string_view name) const { return controls_.at(name); }
  // Sizes and centres the window so that with a window manager's `frame`
  // around it, its outer size is the design's.
  void PlaceFrame(QSize frame);

  TMainForm form_;
  bool shown_ = false;
  bool frameFitted_ = false;
  std::map<std::string_view, QWidget*> controls_;  // by their names in the design
  BookGridModel* books_ = nullptr;
  std::unique_ptr<ProgressDialog> progress_;  // while the Start command runs
};

}  // namespace shelvix::app
