#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/folder_picker.h"
#include "app/win32/link_label.h"
#include "app/win32/message_boxes.h"
#include "app/win32/window_class.h"
#include "app/win32/window_text.h"
#include "platform/message_box.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TMainForm";
constexpr wchar_t kPanelClass[] = L"ShelvixPanel";
constexpr int kFirstControlId = 1000;
constexpr int kTabsId = 999;
constexpr int kSplitterId = 998;
constexpr int kSplitterWidth = 3;
constexpr int kIconResource = 1;

constexpr std::pair<std::string_view, void (TMainForm::*)()> kClickHandlers[] = {
    {"btnBook", &TMainForm::btnBookClick},
    {"Button2", &TMainForm::Button2Click},
    {"btnSSReader", &TMainForm::btnSSReaderClick},
    {"btnApplyAddress", &TMainForm::btnApplyAddressClick},
    {"btnSave", &TMainForm::btnSaveClick},
    {"btnCancel", &TMainForm::btnCancelClick},
    {"Label6", &TMainForm::Label6Click},
    {"Label2", &TMainForm::Label2Click},
};

constexpr std::pair<TextControl, std::string_view> kTextControls[] = {
    {TextControl::edtBook, "edtBook"},       {TextControl::edtSSReader, "edtSSReader"},
    {TextControl::edtAddr, "edtAddr"},       {TextControl::memHelp, "memHelp"},
    {TextControl::memHistory, "memHistory"},
};

constexpr std::pair<CheckBox, std::string_view> kCheckBoxes[] = {
    {CheckBox::cbxSSReader, "cbxSSReader"},
    {CheckBox::cbxBookinfo, "cbxBookinfo"},
    {CheckBox::cbxBKList, "cbxBKList"},
};

template <typename Key, std::size_t N>
std::string_view NameOf(const std::pair<Key, std::string_view> (&names)[N], Key key) {
  for (const auto& [k, name] : names) {
    if (k == key) return name;
  }
  return {};
}

bool IsClass(HWND window, const wchar_t* name) {
  wchar_t found[32] = {};
  GetClassNameW(window, found, 32);
  return lstrcmpiW(found, name) == 0;
}

bool IsPushButton(HWND window) {
  if (!window || !IsClass(window, L"Button")) return false;
  const auto type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Pages and the tool bar pass their controls' notifications up to the
// window; read-only edits keep the colours of an edit.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
      return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
      if (IsClass(reinterpret_cast<HWND>(lParam), L"Edit")) {
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
  }
  return DefWindowProcW(panel, message, wParam, lParam);
}

std::size_t LayoutIndex(std::string_view name) {
  const auto layout = FormLayout();
  const auto found = std::find_if(layout.begin(), layout.end(), [&](const ControlLayout& control) {
    return control.name == name;
  });
  return static_cast<std::size_t>(found - layout.begin());
}

}  // namespace

MainWindow::Fonts::Fonts(UINT windowDpi)
    : normal(MakeFont({}, windowDpi)),
      link(MakeFont({.underline = true}, windowDpi)),
      dpi(windowDpi) {}

HFONT MainWindow::Fonts::For(const ControlLayout& control) {
  if (control.kind == ControlKind::Link) return link.get();
  if (!control.bold && control.fontHeight == 12) return normal.get();
  const FontStyle style{.height = control.fontHeight, .bold = control.bold};
  for (const auto& [made, font] : bold) {
    if (made.height == style.height && made.bold == style.bold) return font.get();
  }
  return bold.emplace_back(style, MakeFont(style, dpi)).second.get();
}

MainWindow::MainWindow(ReaderPathSource readerPath,
                       std::function<StartProgress::Clock::time_point()> now)
    : form_(*this, std::move(readerPath), std::move(now)),
      treeWidth_(kTreeWidth),
      rows_(editor::InitialGridRows()) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kWindowClass, ObjectWindowProc<MainWindow>, nullptr,
                      LoadIconW(instance, MAKEINTRESOURCEW(kIconResource)));
  RegisterWindowClass(kPanelClass, PanelProc);
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, platform::Utf16(kApplicationTitle).c_str(),
                      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                      nullptr, nullptr, instance, this);
  dpi_ = WindowDpi(window_);
  fonts_ = std::make_unique<Fonts>(dpi_);
  CreateControls();
  ShowPage(static_cast<std::size_t>(kDesignTimePage));

  // Centred on the desktop of its monitor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const int width = Scale(kOuterWidth, dpi_);
  const int height = Scale(kOuterHeight, dpi_);
  const RECT& desk = monitor.rcWork;
  SetWindowPos(window_, nullptr, (desk.left + desk.right - width) / 2,
               (desk.top + desk.bottom - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
}

MainWindow::~MainWindow() {
  progress_.reset();
  DestroyObjectWindow(window_);
}

int MainWindow::ControlId(std::string_view name) {
  return kFirstControlId + static_cast<int>(LayoutIndex(name));
}

HWND MainWindow::Control(std::string_view name) const {
  const std::size_t index = LayoutIndex(name);
  return index < controls_.size() ? controls_[index] : nullptr;
}

HWND MainWindow::CreatePanel(HWND parent) {
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

void MainWindow::CreateControls() {
  tabs_ = CreateTabControl(window_, kTabsId, fonts_->normal.get());
  const auto captions = PageCaptions();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    std::wstring caption = platform::Utf16(captions[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    TabCtrl_InsertItem(tabs_, static_cast<int>(i), &item);
    pages_[i] = CreatePanel(window_);
  }
  // The pages lie over the tab control and come before it in the tab order.
  SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const auto layout = FormLayout();
  controls_.reserve(layout.size());
  for (const ControlLayout& control : layout) {
    HWND parent = control.parent.empty() ? Page(control.page) : Control(control.parent);
    controls_.push_back(CreateControl(control, parent, ControlId(control.name)));
  }
}

HWND MainWindow::CreateControl(const ControlLayout& control, HWND parent, int id) {
  HFONT font = fonts_->For(control);
  switch (control.kind) {
    case ControlKind::Label:
      return CreateLabel(parent, id, control.caption, font);
    case ControlKind::Edit:
      return CreateEdit(parent, id, control.caption, font);
    case ControlKind::Button:
      return CreateButton(parent, id, control.caption, font);
    case ControlKind::CheckBox:
      return CreateCheckBox(parent, id, control.caption, control.checked, font);
    case ControlKind::Memo:
      return CreateMemo(parent, id, control.scrollBar, font);
    case ControlKind::Link:
      return CreateLinkLabel(parent, id, control.caption, font);
    case ControlKind::ToolBar: {
      HWND panel = CreatePanel(parent);
      SetWindowLongPtrW(panel, GWLP_ID, id);
      ShowWindow(panel, SW_SHOWNA);
      return panel;
    }
    case ControlKind::Tree: {
      HWND tree = CreateTreeView(parent, id, Scale(kTreeIndent, dpi_), font);
      splitter_ = std::make_unique<Splitter>(parent, kSplitterId, [this](int left) {
        treeWidth_ = std::max(0, MulDiv(left, kDesignDpi, static_cast<int>(dpi_)));
        LayOutEditor();
      });
      return tree;
    }
    case ControlKind::Grid:
      grid_ = std::make_unique<BookGridView>(
          parent, id, font, editor::kGridColumnWidths, kGridRowHeight, dpi_,
          [this](std::size_t row, std::size_t column) -> std::string_view {
            return rows_[row][column];
          },
          [this](std::size_t row, std::size_t column, const std::string& text) {
            rows_[row][column] = text;
          });
      grid_->SetRowCount(rows_.size());
      return grid_->handle();
  }
  return nullptr;
}

void MainWindow::LayOut() {
  if (!tabs_) return;  // WM_SIZE while the window is being made
  RECT client;
  GetClientRect(window_, &client);
  Place(tabs_, client);
  RECT display = client;
  TabCtrl_AdjustRect(tabs_, FALSE, &display);
  for (HWND page : pages_) Place(page, display);
  const int pageWidth = display.right - display.left;
  const int pageHeight = display.bottom - display.top;

  const auto layout = FormLayout();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const ControlLayout& control = layout[i];
    switch (control.kind) {
      case ControlKind::Memo:
        Place(controls_[i], {0, 0, pageWidth, pageHeight});
        break;
      case ControlKind::Link: {
        // As wide as its text.
        RECT place = ScaleRect(control.left, control.top, 0, control.height, dpi_);
        place.right = place.left + TextExtent(controls_[i]).cx;
        Place(controls_[i], place);
        break;
      }
      case ControlKind::ToolBar:
      case ControlKind::Tree:
      case ControlKind::Grid:
        break;  // LayOutEditor
      default:
        Place(controls_[i],
              ScaleRect(control.left, control.top, control.width, control.height, dpi_));
    }
  }
  LayOutEditor();
}

void MainWindow::LayOutEditor() {
  RECT page;
  GetClientRect(Page(Page::tsDirEdit), &page);
  const int toolBar = Scale(kToolBarHeight, dpi_);
  const int width = static_cast<int>(page.right);
  const int bottom = static_cast<int>(page.bottom);
  const int tree = std::min(Scale(treeWidth_, dpi_), std::max(0, width - 1));
  const int splitter = Scale(kSplitterWidth, dpi_);
  Place(Control("ToolBar1"), {0, 0, width, toolBar});
  Place(Control("tvDir"), {0, toolBar, tree, bottom});
  Place(splitter_->handle(), {tree, toolBar, tree + splitter, bottom});
  Place(grid_->handle(), {tree + splitter, toolBar, std::max(tree + splitter, width), bottom});
}

void MainWindow::ShowPage(std::size_t index) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ShowWindow(pages_[i], i == index ? SW_SHOWNA : SW_HIDE);
  }
  TabCtrl_SetCurSel(tabs_, static_cast<int>(index));
  // The focus does not stay on a control that can no longer be seen.
  HWND focus = GetFocus();
  if (focus && IsChild(window_, focus) && !IsWindowVisible(focus)) SetFocus(tabs_);
}

void MainWindow::SetActivePage(app::Page page) { ShowPage(static_cast<std::size_t>(page)); }

void MainWindow::ChangeDpi(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  auto fresh = std::make_unique<Fonts>(dpi);
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(fresh->normal.get()), FALSE);
  const auto layout = FormLayout();
  for (std::size_t i = 0; i < layout.size(); ++i) {
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fresh->For(layout[i])), FALSE);
  }
  TreeView_SetIndent(Control("tvDir"), Scale(kTreeIndent, dpi));
  grid_->SetDpi(dpi, fresh->normal.get());
  fonts_ = std::move(fresh);  // the old fonts are no longer in use
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
  InvalidateRect(window_, nullptr, TRUE);
}

template <typename Handler>
void MainWindow::Run(Handler handler) {
  if (busy_) return;
  busy_ = true;
  handler();
  busy_ = false;
  // Closing while the command ran cancelled it; the window goes now.
  if (closeRequested_) DestroyWindow(window_);
}

void MainWindow::Command(int id, int code) {
  if (code != BN_CLICKED) return;  // also STN_CLICKED
  const auto layout = FormLayout();
  const auto index = static_cast<std::size_t>(id - kFirstControlId);
  if (id < kFirstControlId || index >= layout.size()) return;
  for (const auto& [name, handler] : kClickHandlers) {
    if (name == layout[index].name) {
      Run([&] { (form_.*handler)(); });
      return;
    }
  }
}

void MainWindow::Notify(const NMHDR& header) {
  if (header.hwndFrom == tabs_ && header.code == TCN_SELCHANGE) {
    ShowPage(static_cast<std::size_t>(TabCtrl_GetCurSel(tabs_)));
  } else if (header.hwndFrom == Control("tvDir") && header.code == TVN_SELCHANGEDW) {
    if (fillingTree_) return;  // filling the tree is no choice of the user's
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    std::optional<editor::TreeNode> node;
    if (change.itemNew.hItem) node = static_cast<editor::TreeNode>(change.itemNew.lParam);
    Run([&] { form_.tvDirChange(node); });
  } else if (grid_) {
    grid_->HandleNotify(header);
  }
}

LRESULT MainWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      Notify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_SHOWWINDOW:
      if (wParam && !shown_) {
        shown_ = true;
        Run([&] { form_.FormShow(); });
      }
      break;
    case WM_DPICHANGED:
      ChangeDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      if (busy_) {
        // The command ends at its next look at the progress dialog.
        closeRequested_ = true;
        return 0;
      }
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      if (destroyed) destroyed();
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool MainWindow::TranslateKeyboard(MSG& message) {
  if (!window_) return false;
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    const int count = TabCtrl_GetItemCount(tabs_);
    const int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
    ShowPage(static_cast<std::size_t>((TabCtrl_GetCurSel(tabs_) + step) % count));
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsPushButton(message.hwnd) &&
      IsChild(window_, message.hwnd)) {
    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  return IsDialogMessageW(window_, &message);
}

HWND MainWindow::TextControlWindow(TextControl control) const {
  return Control(NameOf(kTextControls, control));
}

std::string MainWindow::Text(TextControl control) const {
  return WindowText(TextControlWindow(control));
}

void MainWindow::SetText(TextControl control, const std::string& text) {
  SetWindowText(TextControlWindow(control), text);
}

bool MainWindow::Checked(CheckBox box) const {
  return SendMessageW(Control(NameOf(kCheckBoxes, box)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::SetTree(editor::LibraryTree tree) {
  tree_ = std::move(tree);
  HWND view = Control("tvDir");
  fillingTree_ = true;
  SendMessageW(view, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(view);
  std::vector<HTREEITEM> items(tree_.size());
  for (editor::TreeNode node = 0; node < tree_.size(); ++node) {
    std::wstring text = platform::Utf16(tree_.Text(node));
    TVINSERTSTRUCTW insert{};
    const std::optional<editor::TreeNode> parent = tree_.Parent(node);
    insert.hParent = parent ? items[*parent] : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(node);
    items[node] = TreeView_InsertItem(view, &insert);
  }
  SendMessageW(view, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view, nullptr, TRUE);
  fillingTree_ = false;
}

std::optional<editor::TreeNode> MainWindow::SelectedTreeEntry() const {
  HWND view = Control("tvDir");
  HTREEITEM selected = TreeView_GetSelection(view);
  if (!selected) return std::nullopt;
  TVITEMW item{};
  item.mask = TVIF_PARAM;
  item.hItem = selected;
  TreeView_GetItem(view, &item);
  return static_cast<editor::TreeNode>(item.lParam);
}

void MainWindow::SetGridTitles() { grid_->SetTitles(editor::GridTitles); }

void MainWindow::SetGridRows(editor::GridRows rows) {
  rows_ = std::move(rows);
  grid_->SetRowCount(rows_.size());
}

std::string MainWindow::BrowseForFolder(const std::string& prompt) {
  return PickFolder(window_, prompt);
}

void MainWindow::OpenLink(const std::string& address) {
  // A failure is not reported: the user sees no mail program open.
  ShellExecuteW(window_, L"open", platform::Utf16(address).c_str(), nullptr, nullptr, SW_SHOW);
}

void MainWindow::ShowNotice(const std::string& text) { ShowNoticeBox(window_, text); }

void MainWindow::ShowErrorBox(const std::string& text) { win32::ShowErrorBox(window_, text); }

void MainWindow::ShowProgress(const ScanTotals& totals, const std::string& folder) {
  if (!progress_) progress_ = std::make_unique<ProgressDialog>(window_, fonts_->normal.get(), dpi_);
  progress_->Show("已找到 " + std::to_string(totals.books) + " 本书，已读 " +
                      std::to_string(totals.folders) + " 个文件夹",
                  folder);
  PumpMessages();
}

bool MainWindow::ProgressCancelled() {
  PumpMessages();
  return closeRequested_ || (progress_ && progress_->Cancelled());
}

void MainWindow::CloseProgress() { progress_.reset(); }

void MainWindow::PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // For the loop that waits for it once the command is over.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (progress_ && progress_->TranslateDialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace shelvix::app::win32
