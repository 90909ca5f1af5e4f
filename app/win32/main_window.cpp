/*
 * Joins the form's logic to real windows. Window messages become calls on form_, which in turn
 * reads and changes the controls through the methods of this class. Keys are offered to
 * TranslateKeyboard before they are dispatched, so that shortcuts, page switching and Enter come
 * ahead of the ordinary dialog keys. The flags settingText_ and fillingTree_ keep the program's
 * own changes from being taken for the user's. The progress methods pump messages in the middle of
 * a command, so handlers here can run before that command has returned.
 */
#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>

#include "app/win32/button_control.h"
#include "app/win32/check_box_control.h"
#include "app/win32/check_dialog.h"
#include "app/win32/dpi.h"
#include "app/win32/edit_control.h"
#include "app/win32/file_dialog.h"
#include "app/win32/folder_picker.h"
#include "app/win32/message_boxes.h"
#include "app/win32/popup_menu.h"
#include "app/win32/restore_dialog.h"
#include "app/win32/window_class.h"
#include "app/win32/window_text.h"
#include "platform/open_folder.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TMainForm";
constexpr int kIconResource = 1;

// The virtual-key code of a letter is its capital, so 'F' matches whatever the state of Shift or
// Caps Lock.
WPARAM VirtualKey(ShortcutKey key) {
  switch (key) {
    case ShortcutKey::kF:
      return 'F';
    case ShortcutKey::kF3:
      return VK_F3;
    case ShortcutKey::kEscape:
      return VK_ESCAPE;
  }
  return 0;
}

}  // namespace

MainWindow::MainWindow(ReaderPathSource readerPath,
                       std::function<StartProgress::Clock::time_point()> now)
    : form_(*this, std::move(readerPath), std::move(now)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kWindowClass, ObjectWindowProc<MainWindow>, nullptr,
                      LoadIconW(instance, MAKEINTRESOURCEW(kIconResource)));
  // Position and size are provisional: the dpi is asked of the finished window, and the size that
  // depends on it is set at the end of the constructor.
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass,
                            platform::Utf16(kWindowDesign.caption).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                            0, nullptr, nullptr, instance, this);
  const UINT dpi = WindowDpi(window_);
  controls_ = std::make_unique<FormWindows>(
      window_, dpi,
      BookGridView::Cells{
          .text = [this](std::size_t row, std::size_t column) -> std::string_view {
            // The blank rows below the records show nothing.
            if (row >= shownRecords_.size()) return {};
            // shownRecords_ leads from a grid row to a record: with {4, 7}, row 1 shows record 7.
            // records_ need not be set while shownRecords_ is empty, because the check above
            // returns first.
            return (*records_)[shownRecords_[row]].Field(editor::FieldOfColumn(column));
          },
          .edited = [this](std::size_t row, std::size_t column,
                           const std::string& text) { form_.CellEdited(row, column, text); },
          .editStarted = [this](std::size_t row,
                                std::size_t column) { form_.CellEditStarted(row, column); },
          .editCancelled = [this] { form_.CellEditCancelled(); },
      });
  Grid().SetRowCount(shownRecords_.size() + form_.Catalog().BlankRows());
  SetActivePage(kDesignTimePage);

  // Centred on the desktop of its monitor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const int width = Scale(kWindowDesign.width, dpi);
  const int height = Scale(kWindowDesign.height, dpi);
  const RECT& desk = monitor.rcWork;
  // Adding both edges centres the window on a monitor that does not start at zero. For a desktop
  // from 1920 to 3840 and a width of 800, left is (1920 + 3840 - 800) / 2 = 2480.
  SetWindowPos(window_, nullptr, (desk.left + desk.right - width) / 2,
               (desk.top + desk.bottom - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  controls_->LayOut();
}

MainWindow::~MainWindow() {
  // The progress dialog was made on window_, so it goes while that window still exists.
  progress_.reset();
  DestroyObjectWindow(window_);
}

int MainWindow::ControlId(std::string_view name) {
  const ControlDesign* control = FindControl(name);
  // 0 lies below the identifiers of the design's controls, so an unknown name matches none of
  // them.
  return control ? FormWindows::ControlId(*control) : 0;
}

void MainWindow::SetActivePage(Page page) { controls_->ShowSheet(NameOf(page)); }

void MainWindow::ChangeDpi(UINT dpi, const RECT& suggested) {
  // The dpi has to change first: resizing the window sends WM_SIZE, and the layout done there must
  // already use the new scale.
  controls_->SetDpi(dpi);
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Windows sends no WM_SIZE if the suggested size equals the present one, yet the controls still
  // have to be placed at the new dpi.
  controls_->LayOut();
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::Command(int id, int code) {
  // Text set by the program raises EN_CHANGE just as typing does; settingText_ tells the two
  // apart.
  if (code == EN_CHANGE && id == ControlId(NameOf(TextControl::edtFind)) && !settingText_) {
    form_.edtFindChange();
    return;
  }
  if (code != BN_CLICKED) return;  // also STN_CLICKED
  // IsDialogMessageW can send IDOK or IDCANCEL for Enter and Escape with code 0, which equals
  // BN_CLICKED. Those small identifiers belong to no control of the design and end here.
  const ControlDesign* control = controls_->DesignOfId(id);
  if (!control || !control->click) return;
  (form_.*control->click)();
}

void MainWindow::Notify(const NMHDR& header) {
  const TabControl pages = controls_->Pages();
  if (header.hwndFrom == pages.handle() && header.code == TCN_SELCHANGE) {
    // The tab control has already changed its own tab; ShowPage brings the matching sheet forward.
    controls_->ShowPage(static_cast<std::size_t>(pages.Selected()));
  } else if (header.hwndFrom == controls_->Tree().handle() && header.code == TVN_SELCHANGEDW) {
    if (fillingTree_) return;  // filling the tree is no choice of the user's
    form_.tvDirChange(TreeControl::NewSelection(header));
  } else if (header.hwndFrom == Grid().handle() && header.code == LVN_COLUMNCLICK) {
    form_.sgBooksTitleClick(
        static_cast<std::size_t>(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem));
  } else {
    // What the branches above do not take arrives here whoever sent it, so the grid view also gets
    // headers from the tree and the tab control.
    Grid().HandleNotify(header);
  }
}

void MainWindow::ShowContextMenu(HWND control, LPARAM where) {
  // From the keyboard (the menu key, Shift+F10) the point is -1, -1: the
  // menu opens at the chosen entry or cell.
  const bool keyboard = where == -1;
  // These macros keep the sign. On a monitor left of the primary one x may be -100, which LOWORD
  // would turn into 65436.
  POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  std::span<const MenuItemDesign> items;
  TreeControl tree = controls_->Tree();
  if (control == tree.handle()) {
    // The commands act on the selected entry: the one clicked becomes it.
    const std::optional<editor::TreeNode> node = keyboard ? tree.SelectedNode() : tree.SelectAt(at);
    // A click beside the entries, or no selection when the keyboard is used, opens no menu.
    if (!node) return;
    if (keyboard) at = tree.SelectedEntryCorner();
    items = form_.TreeMenu(*node);
  } else if (control == Grid().handle()) {
    if (keyboard) at = Grid().CurrentCellCorner();
    items = GridMenu();
  } else {
    return;
  }
  // The command runs after ChooseFromMenu has returned; a null choice runs nothing.
  if (const ClickHandler chosen = ChooseFromMenu(window_, items, at)) (form_.*chosen)();
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (controls_) controls_->LayOut();  // none while the window is being made
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      Notify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_CONTEXTMENU:
      // The tree's right click and the menu key of a control, handed up by
      // the control and its panels.
      ShowContextMenu(reinterpret_cast<HWND>(wParam), lParam);
      return 0;
    case WM_SHOWWINDOW:
      // wParam is zero when the window is being hidden. The flag is set before the call, so that a
      // message handled while FormShow runs cannot start it a second time.
      if (wParam && !shown_) {
        shown_ = true;
        form_.FormShow();
      }
      break;
    case WM_GETMINMAXINFO:
      // Windows sends this message during CreateWindowExW too, before there are controls to
      // measure.
      if (!controls_) break;
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = controls_->MinimumSize();
      return 0;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      // While a command runs, the form closes the window once it is over.
      if (form_.FormCloseQuery()) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (destroyed) destroyed();
      return 0;
    case WM_NCDESTROY:
      // No message follows this one. With the handle cleared, TranslateKeyboard leaves what is
      // still in the queue alone.
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool MainWindow::Within(HWND window, std::string_view scope) const {
  HWND control = Control(scope);
  // IsWindowVisible is false for a null handle, so a scope the design does not know returns here
  // and the lookup below finds its control.
  if (!IsWindowVisible(control)) return false;
  // A tab sheet's keys work while it is in front, wherever the focus is in
  // the window: also on the tabs, or on the window itself.
  if (FindControl(scope)->kind == ControlKind::kTabSheet) return true;
  return window == control || IsChild(control, window);
}

bool MainWindow::RunShortcut(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  // Keys meant for another top-level window, such as a dialog, are not shortcuts of the form.
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  // GetKeyState sets the high bit of a key that is held down, which makes the result negative.
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  // The modifiers must match exactly: Ctrl+Shift+F does not run a shortcut designed as Ctrl+F. The
  // first entry that matches also in scope wins.
  for (const ShortcutDesign& design : FormShortcuts()) {
    if (message.wParam == VirtualKey(design.key) && design.control == control &&
        design.shift == shift && Within(message.hwnd, design.scope)) {
      (form_.*design.command)();
      return true;
    }
  }
  return false;
}

bool MainWindow::TranslateKeyboard(MSG& message) {
  if (!window_) return false;
  // Shortcuts come first, because IsDialogMessageW at the end would use up keys such as Escape.
  if (RunShortcut(message)) return true;
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    const auto count = controls_->PageCount();
    // Going back is a step of count - 1, which avoids a negative number in unsigned arithmetic.
    // With three pages, 0 leads back to (0 + 2) % 3 = 2, and 2 leads on to (2 + 1) % 3 = 0.
    const auto step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
    const auto current = static_cast<std::size_t>(controls_->Pages().Selected());
    controls_->ShowPage((current + step) % count);
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
    // Enter in a field with a handler of its own runs it ("书目地址").
    if (const ControlDesign* field = controls_->DesignOf(message.hwnd); field && field->enter) {
      (form_.*field->enter)();
      return true;
    }
    // IsDialogMessageW would look for a default button on Enter; here the button that has the
    // focus is clicked.
    if (ButtonControl::IsPushButton(message.hwnd) && IsChild(window_, message.hwnd)) {
      ButtonControl(message.hwnd).Click();
      return true;
    }
  }
  // True means the message has been dealt with, and the caller must not dispatch it again.
  return IsDialogMessageW(window_, &message);
}

std::string MainWindow::Text(TextControl control) const {
  // A memo's lines end with CR LF, as the edit control keeps them.
  return WindowText(Control(NameOf(control)));
}

void MainWindow::SetText(TextControl control, const std::string& text) {
  // The edit reports the change before SetWindowText returns, so the flag needs to be set only
  // around this call.
  settingText_ = true;
  SetWindowText(Control(NameOf(control)), text);
  settingText_ = false;
}

bool MainWindow::Checked(CheckBox box) const {
  return CheckBoxControl(Control(NameOf(box))).Checked();
}

void MainWindow::ShowTree(const editor::LibraryTree& tree) {
  // As with settingText_, the tree's selection messages arrive while Show is still running.
  fillingTree_ = true;
  controls_->Tree().Show(tree);
  fillingTree_ = false;
}

void MainWindow::ShowGridTitles(std::span<const std::string_view> titles) {
  Grid().SetTitles(titles);
}

void MainWindow::ShowGridRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
                              std::size_t blankRows) {
  // The records and the list of shown rows are not copied. Both must outlive their display and may
  // be replaced only by another call. They are set before the row count, since a repaint reads its
  // cells through them.
  records_ = &rows;
  shownRecords_ = shown;
  Grid().SetRowCount(shown.size() + blankRows);
}

void MainWindow::ShowSortOrder(std::optional<std::size_t> column, bool descending) {
  Grid().ShowSortArrow(column, descending);
}

std::optional<std::size_t> MainWindow::CurrentGridRow() const {
  if (Grid().RowCount() == 0) return std::nullopt;
  return Grid().CurrentRow();
}

void MainWindow::SetCurrentGridRow(std::size_t row) { Grid().MoveTo(row, Grid().CurrentColumn()); }

void MainWindow::ShowGridCell(std::size_t row, std::size_t column) { Grid().ShowCell(row, column); }

void MainWindow::ShowFindBar(bool shown) {
  // Visibility comes first: the layout asks the window's style whether a control hidden by the
  // design now shows, and the focus can go only to a visible field.
  ShowWindow(Control(kFindBarName), shown ? SW_SHOWNA : SW_HIDE);
  controls_->LayOut();
  if (shown) {
    EditControl field(Control(NameOf(TextControl::edtFind)));
    SetFocus(field.handle());
    // With the old text selected, typing replaces it.
    field.SelectAll();
  } else {
    SetFocus(Grid().editor());
  }
}

std::string MainWindow::BrowseForCsvFile(const std::string& title,
                                         const std::string& suggestedName) {
  return PickCsvFile(window_, title, suggestedName);
}

std::string MainWindow::BrowseForFolder(const std::string& prompt) {
  return PickFolder(window_, prompt);
}

void MainWindow::OpenLink(const std::string& address) {
  // A failure is not reported: the user sees no mail program open.
  ShellExecuteW(window_, L"open", platform::Utf16(address).c_str(), nullptr, nullptr, SW_SHOW);
}

void MainWindow::OpenFolder(const std::string& nativePath) {
  platform::OpenFolderInFileManager(nativePath);
}

void MainWindow::ShowNotice(const std::string& text) {
  ShowNoticeBox(window_, text, controls_->WindowFont());
}

void MainWindow::ShowErrorBox(const std::string& text) {
  // Inside the class the plain name finds this method, so the free function needs its namespace.
  win32::ShowErrorBox(window_, text, controls_->WindowFont());
}

bool MainWindow::AskYesNo(const std::string& text) {
  return AskYesNoBox(window_, text, controls_->WindowFont());
}

Answer MainWindow::AskYesNoCancel(const std::string& text) {
  return AskYesNoCancelBox(window_, text, controls_->WindowFont());
}

// Destroying the window directly sends no WM_CLOSE, so FormCloseQuery is not asked again.
void MainWindow::CloseForm() { DestroyWindow(window_); }

void MainWindow::ShowProgress(const std::string& summary, const std::string& folder) {
  if (!progress_) {
    progress_ =
        std::make_unique<ProgressDialog>(window_, controls_->WindowFont(), controls_->Dpi());
  }
  progress_->Show(summary, folder);
  // The running command holds the thread, so the dialog is painted and answers clicks only when
  // messages are pumped.
  PumpMessages();
}

bool MainWindow::ProgressCancelled() {
  // A click on the dialog may still be waiting in the queue; it has to be handled before the
  // answer is read.
  PumpMessages();
  return progress_ && progress_->Cancelled();
}

void MainWindow::CloseProgress() { progress_.reset(); }

std::optional<std::size_t> MainWindow::ChooseBackup(const std::vector<std::string>& rows) {
  RestoreDialog dialog(window_, rows, controls_->WindowFont(), controls_->Dpi());
  return dialog.Run();
}

void MainWindow::ShowCheckResult(const CheckResult& result, CheckResultEvents& events) {
  CheckDialog dialog(window_, result, events, controls_->WindowFont(), controls_->Dpi());
  dialog.Run();
}

void MainWindow::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the loop that waits for it once the command is over.
      PostQuitMessage(static_cast<int>(message.wParam));
      // Going on would take the message just posted out of the queue and post it again, without
      // end.
      return;
    }
    // progress_ is tested for each message, as handling one may change it. TranslateKeyboard is
    // not called here, so the form's shortcuts start no second command while one is running.
    if (progress_ && progress_->TranslateDialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace shelvix::app::win32
