#pragma once
// The controls of the main window as TMainForm sees them. The Qt window is
// one implementation; the form's tests use a fake one.

#include <optional>
#include <string>

#include "app/message_boxes.h"
#include "catalog/scan.h"
#include "editor/book_grid.h"
#include "editor/library_tree.h"

namespace shelvix::app {

// Controls holding a text.
enum class TextControl { edtBook, edtSSReader, edtAddr, memHelp, memHistory };

enum class CheckBox { cbxSSReader, cbxBookinfo, cbxBKList };

// The tabs of pcMain, in their order.
enum class Page { tsCatalog, tsDirEdit, tsHelp, tsHistory, tsAbout };

class MainFormView : public MessageBoxes {
 public:
  virtual std::string Text(TextControl control) const = 0;
  virtual void SetText(TextControl control, const std::string& text) = 0;
  virtual bool Checked(CheckBox box) const = 0;
  virtual void SetActivePage(Page page) = 0;

  // tvDir: its entries, replaced whole, and the selected one.
  virtual void SetTree(editor::LibraryTree tree) = 0;
  virtual const editor::LibraryTree& Tree() const = 0;
  virtual std::optional<editor::TreeNode> SelectedTreeEntry() const = 0;

  // sgBooks: its title row and its data rows with the user's edits.
  virtual void SetGridTitles() = 0;
  virtual void SetGridRows(editor::GridRows rows) = 0;
  virtual const editor::GridRows& GridRows() const = 0;

  // The folder dialog with `prompt` as its title; empty when cancelled.
  virtual std::string BrowseForFolder(const std::string& prompt) = 0;
  // Hands a mailto: or web address to the desktop's default handler.
  virtual void OpenLink(const std::string& address) = 0;

  // The Start command's modal progress dialog with its "取消" button: shown
  // or brought up to date with each report, closed when the command ends.
  // While it is up, the window must stay painted.
  virtual void ShowProgress(const ScanTotals& totals, const std::string& folder) = 0;
  // True once the user pressed "取消".
  virtual bool ProgressCancelled() = 0;
  virtual void CloseProgress() = 0;
};

}  // namespace shelvix::app
