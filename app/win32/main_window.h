#pragma once
// MainForm as a native Windows window: the controls of the form's layout,
// each control's notification handed to its TMainForm handler. It holds no
// behaviour of its own beyond showing and reporting.

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/main_form.h"
#include "app/main_form_view.h"
#include "app/win32/book_grid_view.h"
#include "app/win32/fonts.h"
#include "app/win32/form_layout.h"
#include "app/win32/progress_dialog.h"
#include "app/win32/splitter.h"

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
  // A control by its name in the form's layout; none for an unknown name.
  HWND Control(std::string_view name) const;
  // The window's identifier of a control, also for another process.
  static int ControlId(std::string_view name);
  HWND Page(app::Page page) const { return pages_[static_cast<std::size_t>(page)]; }
  HWND Tabs() const { return tabs_; }
  const BookGridView& Grid() const { return *grid_; }
  BookGridView& Grid() { return *grid_; }
  // Run when the window is gone; the program ends its message loop there.
  std::function<void()> destroyed;

  // The keyboard as in a dialog: Tab order, Enter on a focused button,
  // Ctrl+Tab between the tabs. True when it took the message.
  bool TranslateKeyboard(MSG& message);

  std::string Text(TextControl control) const override;
  void SetText(TextControl control, const std::string& text) override;
  bool Checked(CheckBox box) const override;
  void SetActivePage(app::Page page) override;
  void SetTree(editor::LibraryTree tree) override;
  const editor::LibraryTree& Tree() const override { return tree_; }
  std::optional<editor::TreeNode> SelectedTreeEntry() const override;
  void SetGridTitles() override;
  void SetGridRows(editor::GridRows rows) override;
  const editor::GridRows& GridRows() const override { return rows_; }
  std::string BrowseForFolder(const std::string& prompt) override;
  void OpenLink(const std::string& address) override;
  void ShowNotice(const std::string& text) override;
  void ShowErrorBox(const std::string& text) override;
  void ShowProgress(const ScanTotals& totals, const std::string& folder) override;
  bool ProgressCancelled() override;
  void CloseProgress() override;

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  struct Fonts {
    explicit Fonts(UINT dpi);
    Font normal;
    Font link;
    std::vector<std::pair<FontStyle, Font>> bold;  // by height
    HFONT For(const ControlLayout& control);
    UINT dpi;
  };

  void CreateControls();
  HWND CreatePanel(HWND parent);
  HWND CreateControl(const ControlLayout& control, HWND parent, int id);
  void LayOut();
  void LayOutEditor();
  void ShowPage(std::size_t index);
  void ChangeDpi(UINT dpi, const RECT& suggested);
  void Command(int id, int code);
  void Notify(const NMHDR& header);
  // Runs a handler of the form unless one is running; a click that was
  // queued while a command ran does not start a second one.
  template <typename Handler>
  void Run(Handler handler);
  // Lets the window's messages through while a command runs.
  void PumpMessages();
  HWND TextControlWindow(TextControl control) const;

  TMainForm form_;
  HWND window_ = nullptr;
  UINT dpi_;
  std::unique_ptr<Fonts> fonts_;
  HWND tabs_ = nullptr;
  std::array<HWND, 5> pages_{};
  HWND toolBar_ = nullptr;
  std::vector<HWND> controls_;  // in the order of FormLayout()
  std::unique_ptr<BookGridView> grid_;
  std::unique_ptr<Splitter> splitter_;
  int treeWidth_;  // at 96 dpi
  editor::LibraryTree tree_;
  editor::GridRows rows_;
  bool fillingTree_ = false;
  bool shown_ = false;
  bool busy_ = false;
  bool closeRequested_ = false;
  std::unique_ptr<ProgressDialog> progress_;
};

}  // namespace shelvix::app::win32
