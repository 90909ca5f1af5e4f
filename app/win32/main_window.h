#pragma once
// MainForm as a native Windows window: it routes each click, each key the
// form design gives a handler and each change of the tree or the grid to
// TMainForm, and shows what the form asks. Its controls are FormWindows'.
// It holds no behaviour and no state of the form's.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/form_design.h"
#include "app/main_form.h"
#include "app/main_form_view.h"
#include "app/win32/book_grid_view.h"
#include "app/win32/form_windows.h"
#include "app/win32/progress_dialog.h"

namespace shelvix::app::win32 {

class MainWindow : public MainFormView {
 public:
  // `now` paces the progress dialog; tests give a clock of their own.
  explicit MainWindow(
      ReaderPathSource readerPath,
      std::function<StartProgress::Clock::time_point()> now = StartProgress::Clock::now);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  // A control by its name in the form design; none for an unknown name.
  HWND Control(std::string_view name) const { return controls_->Control(name); }
  // The window a control of the design became, named or not.
  HWND Control(const ControlDesign& control) const { return controls_->Control(control); }
  // The window's identifier of a named control, also for another process.
  static int ControlId(std::string_view name);
  const BookGridView& Grid() const { return controls_->Grid(); }
  BookGridView& Grid() { return controls_->Grid(); }
  const TMainForm& Form() const { return form_; }
  // Run when the window is gone; the program ends its message loop there.
  std::function<void()> destroyed;

  // The keyboard as in a dialog: Tab order, Enter on a focused button,
  // Ctrl+Tab between the tabs; and the find bar's keys. True when it took
  // the message.
  bool TranslateKeyboard(MSG& message);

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

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void ChangeDpi(UINT dpi, const RECT& suggested);
  void Command(int id, int code);
  void Notify(const NMHDR& header);
  // The form's context menu of a control, asked for at the screen's point
  // `where` (-1 from the keyboard): the tree's for the entry there, which
  // becomes the chosen one, or the grid's.
  void ShowContextMenu(HWND control, LPARAM where);
  // Runs the form's command for a key of FormShortcuts; true when it took
  // the message.
  bool RunShortcut(const MSG& message);
  // Whether `window` is the control named `scope` or inside it, shown.
  bool Within(HWND window, std::string_view scope) const;
  // Lets the window's messages through while a command runs.
  void PumpMessages();

  TMainForm form_;
  HWND window_ = nullptr;
  std::unique_ptr<FormWindows> controls_;
  // The form's records, all of them, and which of them the grid shows, in
  // its order; the grid reads their cells as it paints.
  const CatalogRecords* records_ = &form_.GridRows();
  std::span<const std::size_t> shownRecords_ = form_.ShownRows().Records();
  bool settingText_ = false;  // a text the form sets is no edit of the user's
  bool fillingTree_ = false;
  bool shown_ = false;
  std::unique_ptr<ProgressDialog> progress_;
};

}  // namespace shelvix::app::win32
