#pragma once
// MainForm: every command of the window and the state its controls show,
// without a toolkit. Each handler is the one place where an error of its
// command meets the user: it is shown in the error box and the program goes
// on with whatever the command left. One handler runs at a time: the
// window's events that arrive while one runs (from the loop of a box or of
// the progress dialog) do not start another inside it.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/main_form_view.h"
#include "app/start_progress.h"
#include "catalog/start_command.h"
#include "editor/book_grid.h"
#include "editor/library_tree.h"
#include "editor/loaded_catalog.h"
#include "editor/shown_rows.h"
#include "reader/registration.h"

namespace shelvix::app {

// The reader's installation directory; throws Error when it cannot be read.
using ReaderPathSource = std::function<std::string()>;

class TMainForm {
 public:
  // `now` paces the progress dialog; tests give a clock of their own.
  TMainForm(MainFormView& view, ReaderPathSource readerPath,
            std::function<StartProgress::Clock::time_point()> now = StartProgress::Clock::now);

  void FormShow();
  void Button2Click();
  void btnBookClick();
  void btnSSReaderClick();
  void btnApplyAddressClick();
  void tvDirChange(std::optional<editor::TreeNode> node);
  // The user changed the text of a cell of sgBooks: shown data row `row`
  // from 0, column `column` from 0. A cell outside the rows is ignored.
  void CellEdited(std::size_t row, std::size_t column, const std::string& text);
  // The cell editor of sgBooks began an edit of shown row `row`, column
  // `column` (it opened there, or moved there): the cell's text now is the
  // one Esc gives back.
  void CellEditStarted(std::size_t row, std::size_t column);
  // Esc in the cell editor: the cell gets back its text from before the
  // edit began, as the grid shows it at once.
  void CellEditCancelled();
  void btnSaveClick();
  void btnCancelClick();

  // The find bar: Ctrl+F on the "书目编辑" tab shows it, the close button
  // or Esc hides it and shows every row again; each change of edtFind's
  // text filters at once; Enter in it goes to the first shown row; F3 and
  // Shift+F3 step through the shown rows.
  void FindBarShow();
  void btnFindCloseClick();
  void edtFindChange();
  void edtFindEnter();
  void FindNext();
  void FindPrevious();
  // A click on the title of column `column` of sgBooks.
  void sgBooksTitleClick(std::size_t column);
  // The commands of the tree's context menu on a catalog.
  void ExportCsvClick();
  void ImportCsvClick();
  // "恢复备份…": the backups of the selected catalog, one of which the user
  // may put back.
  void mnuRestoreBackupClick();
  // "检查书目…": checks the books of the selected catalog, as the grid holds
  // it, with the progress dialog of the Start command, and shows the result;
  // choosing a problem there makes its record the grid's current row.
  void mnuCheckCatalogClick();
  // "打开所在文件夹" of sgBooks' menu: the current row's book folder in the
  // system's file manager.
  void mnuOpenBookFolderClick();
  // The context menu of a tree entry; empty for none.
  std::span<const MenuItemDesign> TreeMenu(editor::TreeNode node) const;
  void Label2Click();
  void Label6Click();
  // The user asks to close the window: true when it may close now. With
  // edits in the grid not saved, the user is asked first whether to save
  // them (取消 keeps the window). While a command runs, that command is
  // stopped where it can be (the walk at its next look at the progress
  // dialog) and the form calls the view's CloseForm once it is over and
  // the edits are seen to.
  bool FormCloseQuery();

  const std::string& CatalogAddress() const { return FCatalogAddress; }
  // What tvDir shows, and the entry the user chose in it.
  const editor::LibraryTree& Tree() const { return tree_; }
  std::optional<editor::TreeNode> SelectedEntry() const { return selected_; }
  // The catalog sgBooks shows: its records in the file's order, with the
  // user's edits, of which sgBooks shows ShownRows().
  const editor::LoadedCatalog& Catalog() const { return catalog_; }
  const CatalogRecords& GridRows() const { return catalog_.Records(); }
  const editor::ShownRows& ShownRows() const { return catalog_.Shown(); }
  bool FindBarShown() const { return findBarShown_; }

 private:
  // Runs a command unless one is running; an error it throws is shown in
  // the error box. A close or a choice in the tree that came while it ran
  // is done after it.
  template <typename Command>
  void Run(Command command);
  // The native path that a path field's text names: a Windows drive path
  // is understood through the Wine drives of the reader's directory.
  std::string NativePathIn(TextControl field) const;
  // The folders of edtBook, separated by ";" as in a Windows path list.
  std::vector<BookDirectory> BookDirectories() const;
  // Replaces the field's text with a folder the user chose.
  void PickFolder(TextControl field, std::string_view prompt);

  RegistrationOutcome AddToReader(CatalogToRegister catalog);
  void LoadLibraryTree(const std::string& address);
  // True when it loaded the category's catalog into the grid.
  bool ShowCategory(std::optional<editor::TreeNode> node);
  void LoadBookGrid(const std::string& path);
  void SaveBookGrid(const std::string& path);
  // After a command that may have replaced the selected category's catalog:
  // the grid shows it anew unless it holds edits of the user's.
  void ReloadReplacedCategory();
  // Shows the shown rows of the records, their count and their order.
  void ShowRows();
  // The record of the grid's current row, if any.
  std::optional<std::size_t> CurrentRecord() const;
  // ShowRows after a filter or a sort, the current cell on `record` where
  // it is still shown: it follows its book, not its row number.
  void ShowRowsOn(std::optional<std::size_t> record);
  // With edits in the grid not saved, asks whether to save them before the
  // grid shows something else: true when it may (saved, or 否), false for
  // 取消 or a save that did not happen.
  bool MayReplaceGrid();
  // The catalog file of the category the tree's menu was opened on, which
  // the grid shows from now on: loaded unless it is there already; none for
  // a library entry or none, and, after a notice, for a missing file or a
  // question answered 取消.
  std::optional<std::string> ChosenCatalogInGrid();
  void CheckCatalog();
  void OpenCurrentBookFolder();
  // The native folder of a record's url, as the reader finds it.
  std::string FolderOfUrl(std::string_view url) const;
  // Opens `folder` in the file manager, or tells that it is gone.
  void OpenBookFolder(const std::string& folder);
  // The catalog file of a category entry; none for a library entry or none.
  std::optional<std::string> CategoryPath(std::optional<editor::TreeNode> node) const;

  MainFormView& view_;
  ReaderPathSource readerPath_;
  std::function<StartProgress::Clock::time_point()> now_;
  // The applied address of the local library, without trailing separator;
  // empty until the first "应用地址" that found the directory.
  std::string FCatalogAddress;
  editor::LibraryTree tree_;
  std::optional<editor::TreeNode> selected_;
  editor::LoadedCatalog catalog_;

  bool running_ = false;  // a handler runs
  bool closeRequested_ = false;
  // The tree's selection as the view reported it while a handler ran.
  std::optional<std::optional<editor::TreeNode>> missedSelection_;
  StartProgress* progress_ = nullptr;  // while the Start command runs
  bool findBarShown_ = false;
};

}  // namespace shelvix::app
