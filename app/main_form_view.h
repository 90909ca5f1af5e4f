#pragma once
// The main window as TMainForm sees it: controls it shows things in and
// reads the user's input from. The form holds the tree, its selection and the
// grid's rows; a view only shows them. The Qt window (app/qt/) and the Win32
// window (app/win32/) are its views; the form's tests use a fake one.
//
// What a view must guarantee:
// - It builds its controls from the form design (app/form_design.h), with
//   the tree and the grid showing the form's Tree() and GridRows().
// - It calls the form's handler for each click of a control (the design's
//   `click`) and for Enter in an edit (its `enter`), and reports at once:
//   - every change of a grid cell by the user, with CellEdited, before any
//     other handler can run: a save right after typing includes the typed
//     text, with no Enter and no other cell chosen first;
//   - the start of each edit of a cell (its editor opened on it or moved
//     to it) with CellEditStarted, and Esc in the cell editor with
//     CellEditCancelled;
//   - every change of edtFind's text by the user, with edtFindChange;
//   - Ctrl+F on the "书目编辑" tab with FindBarShow, Esc in the find bar with
//     btnFindCloseClick, F3 and Shift+F3 with FindNext and FindPrevious, a
//     click on a title of sgBooks with sgBooksTitleClick;
//   - a right click on a tree entry by making it the selected one, then
//     showing the form's TreeMenu for it;
//   - every change of the tree's selection, by the user or by the toolkit on
//     its own (as when the tree gets the focus), with tvDirChange: the entry
//     by its TreeNode, none when nothing is selected.
// - What the form shows is no user input: ShowTree and ShowGridRows report
//   neither a selection change nor a cell edit, and after ShowTree nothing
//   is selected.
// - It reports these events also while a handler runs (from the loop of a
//   box or of the progress dialog): the form runs one handler at a time and
//   decides what becomes of the others. The window stays painted while the
//   progress dialog is up.
// - It closes the window when FormCloseQuery allows it, and when the form
//   calls CloseForm.
// - FormShow runs once, when the window is first shown.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/check_result.h"
#include "app/form_design.h"
#include "app/message_boxes.h"
#include "editor/book_grid.h"
#include "editor/library_tree.h"

namespace shelvix::app {

class MainFormView : public MessageBoxes {
 public:
  // Edits and memos. A memo's lines are broken at CR LF both ways.
  virtual std::string Text(TextControl control) const = 0;
  virtual void SetText(TextControl control, const std::string& text) = 0;
  virtual bool Checked(CheckBox box) const = 0;
  virtual void SetActivePage(Page page) = 0;

  // tvDir: shows `tree` in place of all it showed, nothing selected.
  virtual void ShowTree(const editor::LibraryTree& tree) = 0;
  // sgBooks: the title row's texts, in column order.
  virtual void ShowGridTitles(std::span<const std::string_view> titles) = 0;
  // sgBooks: shows `rows` in place of all it showed, data row i showing
  // rows[shown[i]], and below them `blankRows` empty rows, which are no
  // records: the user cannot type into them. `rows` and `shown` are the
  // form's (GridRows() and ShownRows().Records()), which live as long as the
  // form and change only through CellEdited and the next ShowGridRows, so a
  // view may read cells from them when it draws instead of copying them.
  virtual void ShowGridRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
                            std::size_t blankRows) = 0;
  // sgBooks: the column the rows are sorted by, if any, shown in its title
  // with the direction.
  virtual void ShowSortOrder(std::optional<std::size_t> column, bool descending) = 0;
  // sgBooks: the form changed the text of a cell (shown row, column); the
  // cell and an editor open on it show the new text.
  virtual void ShowGridCell(std::size_t row, std::size_t column) = 0;
  // sgBooks: the current data row (shown row), none before the user chose
  // a cell; and making a row the current one, in the current column and
  // scrolled into view. The keyboard focus stays where it is: the find
  // bar's keys step through the rows while the user goes on typing there.
  virtual std::optional<std::size_t> CurrentGridRow() const = 0;
  virtual void SetCurrentGridRow(std::size_t row) = 0;
  // The find bar (kFindBarName): shown with edtFind focused and its text
  // selected, or hidden with the focus given to sgBooks. Setting edtFind's
  // text reports no change.
  virtual void ShowFindBar(bool shown) = 0;

  // Closes the window, which ends the program.
  virtual void CloseForm() = 0;

  // The folder dialog with `prompt` as its title; empty when cancelled.
  virtual std::string BrowseForFolder(const std::string& prompt) = 0;
  // The platform's dialog choosing a CSV file (kCsvFilter) to write, starting
  // with `suggestedName`, or to read (`suggestedName` empty); the native path
  // of the file, empty when cancelled.
  virtual std::string BrowseForCsvFile(const std::string& title,
                                       const std::string& suggestedName) = 0;
  // Hands a mailto: or web address to the desktop's default handler.
  virtual void OpenLink(const std::string& address) = 0;
  // Shows a folder in the system's file manager (platform/open_folder.h).
  virtual void OpenFolder(const std::string& nativePath) = 0;

  // The Start command's modal progress dialog (kProgressDialogDesign): shown
  // or brought up to date with each report, `summary` on its first line and
  // the folder being read on the second; closed when the command ends.
  virtual void ShowProgress(const std::string& summary, const std::string& folder) = 0;
  // True once the user pressed its cancel button.
  virtual bool ProgressCancelled() = 0;
  virtual void CloseProgress() = 0;

  // The restore dialog (kRestoreDialogDesign) listing `rows`, the first
  // chosen: the row chosen when "恢复" was pressed, none for "取消".
  virtual std::optional<std::size_t> ChooseBackup(const std::vector<std::string>& rows) = 0;

  // The check's result dialog (kCheckDialogDesign), modal: `result`'s
  // summary and rows, reporting what the user does to `events` until it is
  // closed. The result lives until it returns.
  virtual void ShowCheckResult(const CheckResult& result, CheckResultEvents& events) = 0;
};

}  // namespace shelvix::app
