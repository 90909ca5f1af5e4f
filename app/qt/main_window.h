#pragma once
// MainForm as a Qt window: the controls with their names, captions and
// places, each signal wired to its TMainForm handler. It holds no behaviour
// of its own.

#include <QWidget>

#include "app/main_form.h"
#include "app/main_form_view.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace shelvix::app {

class BookGridModel;

class MainWindow : public QWidget, public MainFormView {
 public:
  explicit MainWindow(ReaderPathSource readerPath, QWidget* parent = nullptr);

  std::string Text(TextControl control) const override;
  void SetText(TextControl control, const std::string& text) override;
  bool Checked(CheckBox box) const override;
  void SetActivePage(Page page) override;
  void SetTree(editor::LibraryTree tree) override;
  const editor::LibraryTree& Tree() const override { return tree_; }
  std::optional<editor::TreeNode> SelectedTreeEntry() const override;
  void SetGridTitles() override;
  void SetGridRows(editor::GridRows rows) override;
  const editor::GridRows& GridRows() const override;
  std::string BrowseForFolder(const std::string& prompt) override;
  void OpenLink(const std::string& address) override;
  void ShowNotice(const std::string& text) override;
  void ShowErrorBox(const std::string& text) override;
  void ShowProgress(const ScanTotals& totals, const std::string& folder) override;
  bool ProgressCancelled() override;
  void CloseProgress() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildCatalogPage();
  QWidget* BuildDirEditPage();
  QWidget* BuildMemoPage(QPlainTextEdit*& memo, const char* name);
  QWidget* BuildAboutPage();
  std::optional<editor::TreeNode> NodeOf(const QTreeWidgetItem* item) const;

  TMainForm form_;
  bool shown_ = false;
  editor::LibraryTree tree_;

  QTabWidget* pcMain_ = nullptr;
  QLineEdit* edtBook_ = nullptr;
  QLineEdit* edtSSReader_ = nullptr;
  QLineEdit* edtAddr_ = nullptr;
  QCheckBox* cbxSSReader_ = nullptr;
  QCheckBox* cbxBookinfo_ = nullptr;
  QCheckBox* cbxBKList_ = nullptr;
  QTreeWidget* tvDir_ = nullptr;
  QTableView* sgBooks_ = nullptr;
  BookGridModel* books_ = nullptr;
  QPlainTextEdit* memHelp_ = nullptr;
  QPlainTextEdit* memHistory_ = nullptr;
  QProgressDialog* progress_ = nullptr;  // while the Start command runs
};

}  // namespace shelvix::app
