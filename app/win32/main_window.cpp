#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/file_dialog.h"
#include "app/win32/folder_picker.h"
#include "app/win32/link_label.h"
#include "app/win32/message_boxes.h"
#include "app/win32/window_class.h"
#include "app/win32/window_text.h"
#include "platform/utf16_win32.h"

namespace shelvix::app::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TMainForm";
constexpr wchar_t kPanelClass[] = L"ShelvixPanel";
constexpr int kFirstControlId = 1000;
constexpr int kSplitterBarId = 998;
constexpr int kSplitterBarWidth = 3;
constexpr int kIconResource = 1;

std::size_t IndexOf(const ControlDesign& control) {
  return static_cast<std::size_t>(&control - FormControls().data());
}

const ControlDesign& PageControl() {
  return *std::ranges::find(FormControls(), ControlKind::pageControl, &ControlDesign::kind);
}

std::vector<const ControlDesign*> Sheets() { return ChildrenOf(PageControl().name); }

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

// Tab sheets, the tool bar and the splitter pass their controls'
// notifications up to the window; read-only edits keep the colours of an
// edit.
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

// A container whose controls the dialog keys reach as its parent's.
HWND CreatePanel(HWND parent, int id, bool visible) {
  return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                         WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0),
                         0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

RECT ScalePlace(const app::Place& place, UINT dpi) {
  return ScaleRect(place.left, place.top, place.width, place.height, dpi);
}

// Of two controls of a parent that overlap, the later one in the design
// stands above: the earlier leaves it that room, so the button at the end
// of an edit stays whole while the edit is typed in, and the edit's text
// stops before the button.
void LeaveCoveredRoom(const std::vector<const ControlDesign*>& children,
                      const std::vector<HWND>& windows, UINT dpi) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i]->align != Align::none) continue;
    const RECT place = ScalePlace(children[i]->place, dpi);
    HRGN visible = nullptr;
    int covered = 0;  // from the right edge
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      RECT overlap;
      const RECT above = ScalePlace(children[j]->place, dpi);
      if (children[j]->align != Align::none || !IntersectRect(&overlap, &place, &above)) continue;
      if (!visible)
        visible = CreateRectRgn(0, 0, place.right - place.left, place.bottom - place.top);
      OffsetRect(&overlap, -place.left, -place.top);
      HRGN cut = CreateRectRgnIndirect(&overlap);
      CombineRgn(visible, visible, cut, RGN_DIFF);
      DeleteObject(cut);
      covered = std::max(covered, static_cast<int>(place.right - place.left - overlap.left));
    }
    HWND window = windows[IndexOf(*children[i])];
    SetWindowRgn(window, visible, TRUE);  // the window owns the region now
    if (children[i]->kind == ControlKind::edit) {
      const int margin = std::max(0, covered - GetSystemMetrics(SM_CXEDGE));
      SendMessageW(window, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, margin));
    }
  }
}

}  // namespace

MainWindow::MainWindow(ReaderPathSource readerPath,
                       std::function<StartProgress::Clock::time_point()> now)
    : form_(*this, std::move(readerPath), std::move(now)), controls_(FormControls().size()) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kWindowClass, ObjectWindowProc<MainWindow>, nullptr,
                      LoadIconW(instance, MAKEINTRESOURCEW(kIconResource)));
  RegisterWindowClass(kPanelClass, PanelProc);
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass,
                            platform::Utf16(kWindowDesign.caption).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                            0, nullptr, nullptr, instance, this);
  dpi_ = WindowDpi(window_);
  fonts_ = std::make_unique<FontSet>(dpi_);
  CreateChildren({}, window_);
  ArrangeTabOrder();
  SetActivePage(kDesignTimePage);

  // Centred on the desktop of its monitor.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const int width = Scale(kWindowDesign.width, dpi_);
  const int height = Scale(kWindowDesign.height, dpi_);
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
  const ControlDesign* control = FindControl(name);
  return control ? kFirstControlId + static_cast<int>(IndexOf(*control)) : 0;
}

HWND MainWindow::Control(std::string_view name) const {
  const ControlDesign* control = FindControl(name);
  return control ? Control(*control) : nullptr;
}

HWND MainWindow::Control(const ControlDesign& control) const { return controls_[IndexOf(control)]; }

void MainWindow::CreateChildren(std::string_view parent, HWND parentWindow) {
  for (const ControlDesign* child : ChildrenOf(parent)) {
    HWND created = CreateControl(*child, parentWindow);
    controls_[IndexOf(*child)] = created;
    if (!child->name.empty()) CreateChildren(child->name, created);
  }
}

HWND MainWindow::CreateControl(const ControlDesign& control, HWND parent) {
  const int id = kFirstControlId + static_cast<int>(IndexOf(control));
  HFONT font = fonts_->For(control);
  switch (control.kind) {
    case ControlKind::pageControl:
      return CreateTabControl(parent, id, font);
    case ControlKind::tabSheet: {
      std::wstring caption = platform::Utf16(control.caption);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      TabCtrl_InsertItem(parent, TabCtrl_GetItemCount(parent), &item);
      // Beside the tab control rather than in it, so that their controls'
      // notifications come to the window; shown by ShowPage.
      return CreatePanel(GetParent(parent), id, false);
    }
    case ControlKind::label:
      return CreateLabel(parent, id, control.caption, font);
    case ControlKind::link:
      return CreateLinkLabel(parent, id, control.caption, font);
    case ControlKind::edit:
      return CreateEdit(parent, id, control.caption, font);
    case ControlKind::button:
      return CreateButton(parent, id, control.caption, font);
    case ControlKind::checkBox:
      return CreateCheckBox(parent, id, control.caption, control.checked, font);
    case ControlKind::memo:
      return CreateMemo(parent, id, control.verticalScrollBar, font);
    case ControlKind::toolBar:
      return CreatePanel(parent, id, !control.hidden);
    case ControlKind::treeView:
      return CreateTreeView(parent, id, Scale(kTreeIndent, dpi_), font);
    case ControlKind::splitter:
      return CreateSplitter(control, parent, id);
    case ControlKind::grid:
      return CreateGrid(parent, id);
  }
  return nullptr;
}

HWND MainWindow::CreateSplitter(const ControlDesign& design, HWND parent, int id) {
  for (const ControlDesign* pane : ChildrenOf(design.name)) {
    if (pane->align == Align::left) leftPaneWidth_ = pane->place.width;
  }
  HWND panes = CreatePanel(parent, id, true);
  splitter_ = std::make_unique<Splitter>(panes, kSplitterBarId, [this, &design, panes](int left) {
    leftPaneWidth_ = std::max(0, MulDiv(left, kDesignDpi, static_cast<int>(dpi_)));
    RECT room;
    GetClientRect(panes, &room);
    LayOutChildren(&design, room);
  });
  return panes;
}

HWND MainWindow::CreateGrid(HWND parent, int id) {
  grid_ = std::make_unique<BookGridView>(
      parent, id, fonts_->Window(), kGridDesign.columnWidths, kGridDesign.rowHeight, dpi_,
      [this](std::size_t row, std::size_t column) -> std::string_view {
        return (*shownRows_)[shownRecords_[row]][column];
      },
      [this](std::size_t row, std::size_t column, const std::string& text) {
        Run([&] { form_.CellEdited(row, column, text); });
      });
  grid_->SetRowCount(shownRecords_.size());
  return grid_->handle();
}

void MainWindow::ArrangeTabOrder() {
  // A control's container takes the place of its first control, so that
  // the tool bar's controls come where the sheet's order has them.
  std::map<HWND, HWND> lastInParent;
  std::set<HWND> arranged;
  for (const ControlDesign* sheet : Sheets()) {
    for (const ControlDesign* control : TabOrderOf(sheet->name)) {
      for (const ControlDesign* c = control; c && c != sheet; c = FindControl(c->parent)) {
        HWND window = Control(*c);
        if (!arranged.insert(window).second) break;  // and so are its containers
        HWND& last = lastInParent[GetParent(window)];
        SetWindowPos(window, last ? last : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        last = window;
      }
    }
  }
  // The sheets lie over the tab control and come before it in the tab order.
  SetWindowPos(Control(PageControl()), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::LayOut() {
  if (!grid_) return;  // WM_SIZE while the window is being made
  RECT client;
  GetClientRect(window_, &client);
  LayOutChildren(nullptr, client);
}

void MainWindow::LayOutChildren(const ControlDesign* parent, RECT room) {
  const std::vector<const ControlDesign*> children = ChildrenOf(parent ? parent->name : "");
  const bool split = parent && parent->kind == ControlKind::splitter;
  // A bar along the bottom takes its room before the control filling the
  // rest; hidden, it takes none.
  for (const ControlDesign* child : children) {
    if (child->align != Align::bottom) continue;
    RECT place = room;
    place.top = std::max(room.top, room.bottom - Scale(child->place.height, dpi_));
    if (GetWindowLongW(Control(*child), GWL_STYLE) & WS_VISIBLE) room.bottom = place.top;
    Place(Control(*child), place);
    LayOutChildren(child, {0, 0, place.right - place.left, place.bottom - place.top});
  }
  for (const ControlDesign* child : children) {
    if (child->align == Align::bottom) continue;
    RECT place = room;
    switch (child->align) {
      case Align::none:
        place = ScalePlace(child->place, dpi_);
        break;
      case Align::top:
        place.bottom = std::min(room.bottom, room.top + Scale(child->place.height, dpi_));
        room.top = place.bottom;
        break;
      case Align::left: {
        const int width = Scale(split ? leftPaneWidth_ : child->place.width, dpi_);
        place.right = std::clamp(room.left + width, room.left, room.right);
        room.left = place.right;
        if (split) {
          // The bar the user drags stands right of the pane.
          const RECT bar = {room.left, room.top,
                            std::min(room.right, room.left + Scale(kSplitterBarWidth, dpi_)),
                            room.bottom};
          Place(splitter_->handle(), bar);
          room.left = bar.right;
        }
        break;
      }
      case Align::client:
      case Align::bottom:
        break;  // what the others left
    }
    HWND window = Control(*child);
    Place(window, place);
    if (child->kind == ControlKind::pageControl) {
      // The sheets stand beside the tab control, over its display area.
      RECT display = place;
      TabCtrl_AdjustRect(window, FALSE, &display);
      for (const ControlDesign* sheet : ChildrenOf(child->name)) {
        Place(Control(*sheet), display);
        LayOutChildren(sheet, {0, 0, display.right - display.left, display.bottom - display.top});
      }
    } else if (!child->name.empty()) {
      LayOutChildren(child, {0, 0, place.right - place.left, place.bottom - place.top});
    }
  }
  LeaveCoveredRoom(children, controls_, dpi_);
}

std::size_t MainWindow::PageCount() const { return Sheets().size(); }

void MainWindow::ShowPage(std::size_t index) {
  const std::vector<const ControlDesign*> sheets = Sheets();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    ShowWindow(Control(*sheets[i]), i == index ? SW_SHOWNA : SW_HIDE);
  }
  HWND tabs = Control(PageControl());
  TabCtrl_SetCurSel(tabs, static_cast<int>(index));
  // The focus does not stay on a control that can no longer be seen.
  HWND focus = GetFocus();
  if (focus && IsChild(window_, focus) && !IsWindowVisible(focus)) SetFocus(tabs);
}

void MainWindow::SetActivePage(Page page) {
  const std::vector<const ControlDesign*> sheets = Sheets();
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i]->name == NameOf(page)) ShowPage(i);
  }
}

void MainWindow::ChangeDpi(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  auto fresh = std::make_unique<FontSet>(dpi);
  const auto design = FormControls();
  for (std::size_t i = 0; i < design.size(); ++i) {
    SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fresh->For(design[i])), FALSE);
  }
  TreeView_SetIndent(Control("tvDir"), Scale(kTreeIndent, dpi));
  grid_->SetDpi(dpi, fresh->Window());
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
  if (treeSelectionMissed_) {
    treeSelectionMissed_ = false;
    ReportTreeSelection();
  }
  // Closing while the command ran cancelled it; the window goes now.
  if (closeRequested_) DestroyWindow(window_);
}

void MainWindow::Command(int id, int code) {
  if (code == EN_CHANGE && id == ControlId(NameOf(TextControl::edtFind)) && !settingText_) {
    Run([&] { form_.edtFindChange(); });
    return;
  }
  if (code != BN_CLICKED) return;  // also STN_CLICKED
  const auto design = FormControls();
  const auto index = static_cast<std::size_t>(id - kFirstControlId);
  if (id < kFirstControlId || index >= design.size() || !design[index].click) return;
  const ClickHandler click = design[index].click;
  Run([&] { (form_.*click)(); });
}

void MainWindow::Notify(const NMHDR& header) {
  HWND tabs = Control(PageControl());
  if (header.hwndFrom == tabs && header.code == TCN_SELCHANGE) {
    ShowPage(static_cast<std::size_t>(TabCtrl_GetCurSel(tabs)));
  } else if (header.hwndFrom == Control("tvDir") && header.code == TVN_SELCHANGEDW) {
    if (fillingTree_) return;  // filling the tree is no choice of the user's
    if (busy_) {
      // As when a box of the handler gave the focus back to the tree: the
      // form hears of it once the handler is over.
      treeSelectionMissed_ = true;
      return;
    }
    const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
    std::optional<editor::TreeNode> node;
    if (change.itemNew.hItem) node = static_cast<editor::TreeNode>(change.itemNew.lParam);
    Run([&] { form_.tvDirChange(node); });
  } else if (header.hwndFrom == Control("tvDir") && header.code == NM_RCLICK) {
    ShowTreeMenu();
  } else if (grid_ && header.hwndFrom == grid_->handle() && header.code == LVN_COLUMNCLICK) {
    const auto column =
        static_cast<std::size_t>(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
    Run([&] { form_.sgBooksTitleClick(column); });
  } else if (grid_) {
    grid_->HandleNotify(header);
  }
}

void MainWindow::ShowTreeMenu() {
  HWND tree = Control("tvDir");
  TVHITTESTINFO hit{};
  GetCursorPos(&hit.pt);
  POINT screen = hit.pt;
  ScreenToClient(tree, &hit.pt);
  HTREEITEM item = TreeView_HitTest(tree, &hit);
  if (!item || !(hit.flags & TVHT_ONITEM)) return;
  // The commands act on the selected entry: the one clicked becomes it.
  TreeView_SelectItem(tree, item);
  TVITEMW entry{};
  entry.mask = TVIF_PARAM;
  entry.hItem = item;
  if (!TreeView_GetItem(tree, &entry)) return;
  const std::span<const MenuItemDesign> items =
      form_.TreeMenu(static_cast<editor::TreeNode>(entry.lParam));
  if (items.empty()) return;
  HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < items.size(); ++i) {
    AppendMenuW(menu, MF_STRING, i + 1, platform::Utf16(items[i].caption).c_str());
  }
  const auto chosen = static_cast<std::size_t>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr));
  DestroyMenu(menu);
  if (chosen == 0 || chosen > items.size()) return;
  const ClickHandler click = items[chosen - 1].click;
  Run([&] { (form_.*click)(); });
}

void MainWindow::ReportTreeSelection() {
  HWND tree = Control("tvDir");
  TVITEMW item{};
  item.mask = TVIF_PARAM;
  item.hItem = TreeView_GetSelection(tree);
  std::optional<editor::TreeNode> node;
  if (item.hItem && TreeView_GetItem(tree, &item)) {
    node = static_cast<editor::TreeNode>(item.lParam);
  }
  Run([&] { form_.tvDirChange(node); });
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

bool MainWindow::OnSheet(HWND window, std::string_view sheet) const {
  HWND panel = Control(sheet);
  return window && (window == panel || IsChild(panel, window)) && IsWindowVisible(panel);
}

bool MainWindow::FindKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !IsChild(window_, message.hwnd)) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  void (TMainForm::*command)() = nullptr;
  if (OnSheet(message.hwnd, NameOf(Page::tsDirEdit))) {
    if (message.wParam == 'F' && control) command = &TMainForm::FindBarShow;
    if (message.wParam == VK_F3 && !control) {
      command = shift ? &TMainForm::FindPrevious : &TMainForm::FindNext;
    }
  }
  if (message.wParam == VK_ESCAPE && IsChild(Control(kFindBarName), message.hwnd)) {
    command = &TMainForm::btnFindCloseClick;
  }
  if (message.wParam == VK_RETURN) {
    // Enter in an edit runs the design's command for it.
    for (const ControlDesign& design : FormControls()) {
      if (design.kind == ControlKind::edit && design.enter && Control(design) == message.hwnd) {
        command = design.enter;
      }
    }
  }
  if (!command) return false;
  Run([&] { (form_.*command)(); });
  return true;
}

bool MainWindow::TranslateKeyboard(MSG& message) {
  if (!window_) return false;
  if (FindKey(message)) return true;
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    const auto count = PageCount();
    const auto step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
    const auto current = static_cast<std::size_t>(TabCtrl_GetCurSel(Control(PageControl())));
    ShowPage((current + step) % count);
    return true;
  }
  if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && IsPushButton(message.hwnd) &&
      IsChild(window_, message.hwnd)) {
    SendMessageW(message.hwnd, BM_CLICK, 0, 0);
    return true;
  }
  return IsDialogMessageW(window_, &message);
}

std::string MainWindow::Text(TextControl control) const {
  // A memo's lines end with CR LF, as the edit control keeps them.
  return WindowText(Control(NameOf(control)));
}

void MainWindow::SetText(TextControl control, const std::string& text) {
  settingText_ = true;
  SetWindowText(Control(NameOf(control)), text);
  settingText_ = false;
}

bool MainWindow::Checked(CheckBox box) const {
  return SendMessageW(Control(NameOf(box)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::ShowTree(const editor::LibraryTree& tree) {
  HWND view = Control("tvDir");
  fillingTree_ = true;
  SendMessageW(view, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(view);
  std::vector<HTREEITEM> items(tree.size());
  for (editor::TreeNode node = 0; node < tree.size(); ++node) {
    std::wstring text = platform::Utf16(tree.Text(node));
    TVINSERTSTRUCTW insert{};
    const std::optional<editor::TreeNode> parent = tree.Parent(node);
    insert.hParent = parent ? items[*parent] : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    insert.item.lParam = static_cast<LPARAM>(node);
    items[node] = TreeView_InsertItem(view, &insert);
  }
  TreeView_SelectItem(view, nullptr);
  SendMessageW(view, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(view, nullptr, TRUE);
  fillingTree_ = false;
}

void MainWindow::ShowGridTitles(std::span<const std::string_view> titles) {
  grid_->SetTitles(titles);
}

void MainWindow::ShowGridRows(const editor::GridRows& rows, std::span<const std::size_t> shown) {
  shownRows_ = &rows;
  shownRecords_ = shown;
  grid_->SetRowCount(shown.size());
}

void MainWindow::ShowSortOrder(std::optional<std::size_t> column, bool descending) {
  grid_->ShowSortArrow(column, descending);
}

std::optional<std::size_t> MainWindow::CurrentGridRow() const {
  if (grid_->RowCount() == 0) return std::nullopt;
  return grid_->CurrentRow();
}

void MainWindow::SetCurrentGridRow(std::size_t row) {
  grid_->MoveTo(row, grid_->CurrentColumn());
  SetFocus(grid_->editor());
}

void MainWindow::ShowFindBar(bool shown) {
  ShowWindow(Control(kFindBarName), shown ? SW_SHOWNA : SW_HIDE);
  LayOut();
  HWND field = Control(NameOf(TextControl::edtFind));
  if (shown) {
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
  } else if (GetFocus() == nullptr || !IsWindowVisible(GetFocus())) {
    SetFocus(grid_->editor());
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

void MainWindow::ShowNotice(const std::string& text) {
  ShowNoticeBox(window_, text, fonts_->Window());
}

void MainWindow::ShowErrorBox(const std::string& text) {
  win32::ShowErrorBox(window_, text, fonts_->Window());
}

void MainWindow::ShowProgress(const std::string& summary, const std::string& folder) {
  if (!progress_) progress_ = std::make_unique<ProgressDialog>(window_, fonts_->Window(), dpi_);
  progress_->Show(summary, folder);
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
