// The Windows window against the form design, each control reaching its
// command, and the grid's editing rules. Message boxes, the folder dialog
// and links go through the recording layer.

#include "app/win32/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>

#include "app/form_texts.h"
#include "app/win32/dpi.h"
#include "app/win32/restore_dialog.h"
#include "backups/backup_list.h"
#include "formats/line_file.h"
#include "platform/utf16_win32.h"
#include "support/data_home.h"
#include "support/recording_dialogs.h"
#include "support/temp_dir.h"
#include "window_driver.h"

namespace shelvix::app::win32 {
namespace {

using test::CellText;
using test::Gbk;
using test::KeyDown;
using test::OnNextTimer;
using test::PlaceInParent;
using test::Press;
using test::ReadBytes;
using test::TempDir;
using test::Type;
using RecordingWindow = test::RecordingDialogs<MainWindow>;

// Each test gets a fresh window, already shown, over its own temporary folder. A test that needs a
// library writes it with MakeLibrary, points edtAddr at it and calls ChooseCategory. Results are
// then read from three sides: the Windows controls, the form behind them through Form(), and the
// bytes of the catalog file.
class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InitialiseWindowing();
    // The lambda keeps its own copy of the path, because the window goes on using the callback
    // after this local is gone.
    const std::string reader = dir.path();
    window = std::make_unique<RecordingWindow>([reader] { return reader; });
    // The first showing puts the addresses, the grid's titles and the first tab in place, so tests
    // of this fixture start after that step. Showing without activation keeps the window from
    // becoming the active one.
    ShowWindow(window->handle(), SW_SHOWNOACTIVATE);
  }

  HWND Control(std::string_view name) const { return window->Control(name); }
  HWND Grid() const { return Control("sgBooks"); }
  // Counts the rows the list view shows, not the records loaded: with the find bar narrowed to one
  // of two books it gives 1.
  int RowCount() const { return ListView_GetItemCount(Grid()); }

  // The reader's local library with one library 小说 and its category 武侠.
  std::string MakeLibrary(std::string_view catalog) {
    // The three files form a chain: the library list names the folder xs, the tree file in that
    // folder names wx.dat, and wx.dat holds the books. A changed name in one of them has to be
    // changed in the next.
    dir.Write("local/liblist.dat", Gbk("小说|\\xs\\||||\r\n"));
    dir.Write("local/xs/bktree.dat", Gbk("武侠||wx.dat||||\r\n"));
    // The catalog is written as given, so callers pass its text through Gbk themselves. They keep
    // the returned path to compare the file's bytes after a save.
    return dir.Write("local/xs/wx.dat", std::string(catalog));
  }

  // Applies the address the window was shown with and chooses 武侠.
  void ChooseCategory() {
    // The button reads whatever edtAddr holds now and fills the tree from it, so the library's
    // files must exist before this call. The helper has to stay void, because a failing
    // ASSERT_TRUE returns from the function it stands in.
    Press(*window, "btnApplyAddress");
    HWND tree = Control("tvDir");
    HTREEITEM library = TreeView_GetRoot(tree);
    ASSERT_TRUE(library);
    HTREEITEM category = TreeView_GetChild(tree, library);
    ASSERT_TRUE(category);
    // The selection makes the tree notify its parent, as a user's choice does, and that loads the
    // catalog into the grid.
    TreeView_SelectItem(tree, category);
  }

  // Clicks the middle of a cell, as the user does to edit it.
  void ClickCell(int row, int column) {
    // The grid's tab has to be in front, or the cell would be clicked on a hidden page.
    window->SetActivePage(Page::tsDirEdit);
    RECT cell;
    ListView_GetSubItemRect(Grid(), row, column, LVIR_BOUNDS, &cell);
    // For column 0 the list view answers LVIR_BOUNDS with the rectangle of the whole row, whose
    // middle lies in some other column. The click therefore goes 5 pixels in from the left edge;
    // the other columns have a rectangle of their own.
    const int x = column == 0 ? cell.left + 5 : (cell.left + cell.right) / 2;
    SendMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, (cell.top + cell.bottom) / 2));
    SendMessageW(Grid(), WM_LBUTTONUP, 0, MAKELPARAM(x, (cell.top + cell.bottom) / 2));
  }

  // Declared before the window and so destroyed after it: the folder is still there while the
  // window goes down.
  TempDir dir;
  std::unique_ptr<RecordingWindow> window;
};

// Where the design puts a control in its parent's client area `room`, as
// far as the control's own entry says: a control aligned to the client has
// the room right and below of what the others took.
void ExpectPlace(const ControlDesign& control, const RECT& place, const RECT& room, UINT dpi) {
  // The design stores left, top, width and height, while the window's place comes as edges;
  // ScaleRect brings the design to edges at this dpi so that the two can be compared.
  const RECT designed = ScaleRect(control.place.left, control.place.top, control.place.width,
                                  control.place.height, dpi);
  // Only the edges that the entry itself settles are compared. A control aligned to the top, for
  // example, spans the room's width and keeps its designed height, but its top edge is left open,
  // and one aligned to the client has to reach the right and bottom edges with some area left.
  switch (control.align) {
    case Align::kNone:
      EXPECT_EQ(place.left, designed.left);
      EXPECT_EQ(place.top, designed.top);
      EXPECT_EQ(place.right, designed.right);
      EXPECT_EQ(place.bottom, designed.bottom);
      break;
    case Align::kTop:
      EXPECT_EQ(place.left, room.left);
      EXPECT_EQ(place.right, room.right);
      EXPECT_EQ(place.bottom - place.top, designed.bottom - designed.top);
      break;
    case Align::kLeft:
      EXPECT_EQ(place.left, room.left);
      EXPECT_EQ(place.bottom, room.bottom);
      EXPECT_EQ(place.right - place.left, designed.right - designed.left);
      break;
    case Align::kClient:
      EXPECT_EQ(place.right, room.right);
      EXPECT_EQ(place.bottom, room.bottom);
      EXPECT_GT(place.right - place.left, 0);
      EXPECT_GT(place.bottom - place.top, 0);
      break;
    case Align::kBottom:
      EXPECT_EQ(place.left, room.left);
      EXPECT_EQ(place.right, room.right);
      EXPECT_EQ(place.bottom, room.bottom);
      EXPECT_EQ(place.bottom - place.top, designed.bottom - designed.top);
      break;
  }
}

// One pass over the whole design table: each entry is checked for its window, parent, place,
// visibility, caption or state, and font. A control added to the table is covered without a change
// here, unless its kind needs a case of its own in the switch.
TEST_F(Win32WindowTest, EveryControlStandsAsTheDesignHasItWithItsCaptionStateAndFont) {
  const UINT dpi = WindowDpi(window->handle());
  const std::wstring face = platform::Utf16(kWindowDesign.fontFamily);
  for (const ControlDesign& control : FormControls()) {
    // Some controls have no name, only a caption, so the trace takes whichever identifies the
    // entry.
    SCOPED_TRACE(std::string(control.name.empty() ? control.caption : control.name));
    HWND handle = window->Control(control);
    ASSERT_TRUE(handle);
    // Looking up by name and by design entry must lead to the same window, since the other tests
    // use the name.
    if (!control.name.empty()) {
      EXPECT_EQ(Control(control.name), handle);
    }
    // An entry for which no parent control is found stands directly in the main window.
    const ControlDesign* parent = FindControl(control.parent);
    HWND parentWindow = parent ? window->Control(*parent) : window->handle();
    const RECT place = PlaceInParent(handle);
    RECT room;
    GetClientRect(GetParent(handle), &room);

    // A sheet is a sibling of the tab control, not its child, so it is measured against the tab
    // control's display area in their common parent. That is why it takes this branch and skips
    // the general placement check.
    if (control.kind == ControlKind::kTabSheet) {
      // Beside the tab control, over its display area, with its tab.
      ASSERT_TRUE(parent);
      EXPECT_EQ(GetParent(handle), GetParent(parentWindow));
      RECT display = PlaceInParent(parentWindow);
      // With FALSE the macro turns the tab control's own rectangle into the area left inside it
      // for a page.
      TabCtrl_AdjustRect(parentWindow, FALSE, &display);
      EXPECT_TRUE(EqualRect(&place, &display));
      const auto sheets = ChildrenOf(parent->name);
      // The sheet's position among its parent's children is also its tab's index. It is found by
      // address, so ChildrenOf has to point into the same table that FormControls walks.
      const auto index = std::ranges::find(sheets, &control) - sheets.begin();
      wchar_t text[32] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = 32;
      ASSERT_TRUE(TabCtrl_GetItem(parentWindow, static_cast<int>(index), &item));
      EXPECT_EQ(platform::Utf8(text), control.caption);
      // The style check below would not suit a sheet: whether it is visible depends on the tab in
      // front, not on its design entry.
      continue;
    }
    EXPECT_EQ(GetParent(handle), parentWindow);
    ExpectPlace(control, place, room, dpi);
    // No aligned sibling before it overlaps a control that takes what is left.
    if (control.align == Align::kClient) {
      // The siblings are walked in design order up to the control itself, so one listed later puts
      // no condition on it. Those before it at the top or left have already taken their strip, and
      // the remaining room begins where that strip ends.
      for (const ControlDesign* sibling : ChildrenOf(control.parent)) {
        if (sibling == &control) break;
        const RECT taken = PlaceInParent(window->Control(*sibling));
        if (sibling->align == Align::kTop) {
          EXPECT_GE(place.top, taken.bottom);
        } else if (sibling->align == Align::kLeft) {
          EXPECT_GE(place.left, taken.right);
        }
      }
    }

    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    // The control's own style bit is read rather than IsWindowVisible, which also asks the parents
    // and would call every control on a back tab invisible.
    EXPECT_EQ((style & WS_VISIBLE) == 0, control.hidden);
    switch (control.kind) {
      case ControlKind::kLabel:
        // The find bar's count is the form's text from the first show on.
        if (control.name == NameOf(TextControl::lblFindCount)) {
          // No category is loaded yet, so both counts are 0 and the text differs from the caption
          // in the design. The other labels fall through to the caption comparison.
          EXPECT_EQ(WindowText(handle), "显示 0 / 0 本");
          break;
        }
        [[fallthrough]];
      case ControlKind::kLink:
      case ControlKind::kButton:
        EXPECT_EQ(WindowText(handle), control.caption);
        break;
      case ControlKind::kCheckBox:
        EXPECT_EQ(WindowText(handle), control.caption);
        EXPECT_EQ(SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED, control.checked);
        break;
      case ControlKind::kMemo:
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_TRUE(style & ES_READONLY);
        EXPECT_EQ((style & WS_VSCROLL) != 0, control.verticalScrollBar);
        break;
      case ControlKind::kTreeView:
        EXPECT_EQ(TreeView_GetIndent(handle), static_cast<UINT>(Scale(kTreeIndent, dpi)));
        EXPECT_FALSE(style & TVS_EDITLABELS);
        break;
      default:
        break;  // edits: before the first showing; the grid: its own tests
    }
    // Every control with a text in the design's face, of the GB2312 set, at
    // its height; the containers have none.
    if (control.kind == ControlKind::kToolBar || control.kind == ControlKind::kSplitter) continue;
    LOGFONTW font{};
    // A control that was never given a font answers WM_GETFONT with null; GetObjectW then returns
    // 0 and the assertion stops the test before an empty LOGFONTW is compared.
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handle, WM_GETFONT, 0, 0)),
                           sizeof font, &font));
    EXPECT_EQ(font.lfFaceName, face);
    EXPECT_EQ(font.lfCharSet, GB2312_CHARSET);
    // A height of 0 in the control's entry means that it uses the window's height.
    const int height =
        control.font.pixelHeight ? control.font.pixelHeight : kWindowDesign.fontPixelHeight;
    // A negative lfHeight asks for the height of the characters, not of the whole cell. A design
    // height of 12 becomes -18 at 144 dpi.
    EXPECT_EQ(font.lfHeight, -Scale(height, dpi));
    EXPECT_EQ(font.lfWeight, control.font.bold ? FW_BOLD : FW_NORMAL);
    EXPECT_EQ(font.lfUnderline != 0, control.kind == ControlKind::kLink);
  }
}

TEST_F(Win32WindowTest, TheWindowIsAsDesignedCentredAndShownWithTheFirstTabInFront) {
  RECT frame;
  GetWindowRect(window->handle(), &frame);
  EXPECT_EQ(frame.right - frame.left, kWindowDesign.width);
  EXPECT_EQ(frame.bottom - frame.top, kWindowDesign.height);
  MONITORINFO monitor{};
  // GetMonitorInfoW needs cbSize filled in beforehand, as it tells the function which structure it
  // was given.
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window->handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  // The gap on the left minus the gap on the right. A difference of 1 is allowed because an odd
  // remainder can't be halved: 7 spare pixels leave 3 on one side and 4 on the other.
  EXPECT_LE(std::abs(frame.left - monitor.rcWork.left - (monitor.rcWork.right - frame.right)), 1);
  EXPECT_LE(std::abs(frame.top - monitor.rcWork.top - (monitor.rcWork.bottom - frame.bottom)), 1);
  EXPECT_EQ(WindowText(window->handle()), kWindowDesign.caption);

  HWND tabs = Control("pcMain");
  EXPECT_EQ(TabCtrl_GetItemCount(tabs), static_cast<int>(ChildrenOf("pcMain").size()));
  // What the first showing put in place.
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), static_cast<int>(Page::tsCatalog));
  EXPECT_TRUE(IsWindowVisible(Control("tsCatalog")));
  EXPECT_FALSE(IsWindowVisible(Control("tsDirEdit")));
  EXPECT_EQ(WindowText(Control("edtSSReader")), dir.path());
  EXPECT_EQ(WindowText(Control("edtAddr")), dir / "local");
  EXPECT_EQ(WindowText(Control("memHistory")), HistoryText());
  EXPECT_EQ(WindowText(Control("memHelp")), HelpText());
  HWND header = ListView_GetHeader(Grid());
  // The count is a fatal check because the loop below uses the same index for the header, the
  // widths and the titles.
  ASSERT_EQ(Header_GetItemCount(header), static_cast<int>(kGridDesign.columnWidths.size()));
  for (std::size_t c = 0; c < kGridDesign.columnWidths.size(); ++c) {
    wchar_t text[16] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.pszText = text;
    item.cchTextMax = 16;
    Header_GetItem(header, static_cast<int>(c), &item);
    EXPECT_EQ(platform::Utf8(text), editor::GridTitles[c]);
    EXPECT_EQ(item.cxy, kGridDesign.columnWidths[c]);
  }
}

// Written without the fixture, whose SetUp shows the window: here the window is built and never
// shown, so what is seen is the state before the first showing replaces the design-time texts.
TEST(Win32WindowBeforeShowing, TheDesignTimePageIsInFrontWithTheDesignTimeTextsAndFourRows) {
  test::InitialiseWindowing();
  RecordingWindow window([] { return std::string("C:\\SSReader"); });
  EXPECT_EQ(TabCtrl_GetCurSel(window.Control("pcMain")), static_cast<int>(kDesignTimePage));
  for (const ControlDesign* sheet : ChildrenOf("pcMain")) {
    // The top window is hidden, so IsWindowVisible would be false for each sheet; only the style
    // bit tells which one will be in front.
    const bool shown = GetWindowLongW(window.Control(*sheet), GWL_STYLE) & WS_VISIBLE;
    EXPECT_EQ(shown, sheet->name == NameOf(kDesignTimePage)) << sheet->name;
  }
  for (const ControlDesign& control : FormControls()) {
    if (control.kind != ControlKind::kEdit) continue;
    EXPECT_EQ(WindowText(window.Control(control)), control.caption) << control.name;
  }
  EXPECT_EQ(WindowText(window.Control("edtAddr")), kDesignTimeAddress);
  EXPECT_EQ(ListView_GetItemCount(window.Control("sgBooks")), 4);
  // The titles come with the first showing.
  wchar_t title[16] = L"?";
  // The buffer starts as "?", so the empty string expected below proves that the header answered
  // with an empty title and did not just leave the buffer alone.
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = title;
  item.cchTextMax = 16;
  Header_GetItem(ListView_GetHeader(window.Control("sgBooks")), 0, &item);
  EXPECT_STREQ(title, L"");
}

TEST_F(Win32WindowTest, TabGoesThroughEachSheetInItsDesignedOrderThenToTheTabs) {
  HWND tabs = Control("pcMain");
  // GetNextDlgTabItem passes over hidden controls, so the bar must be showing for its controls to
  // take part in the order.
  window->ShowFindBar(true);  // its controls come last on the editor tab
  for (const ControlDesign* sheet : ChildrenOf("pcMain")) {
    const std::vector<const ControlDesign*> order = TabOrderOf(sheet->name);
    if (order.empty()) continue;
    SCOPED_TRACE(std::string(sheet->name));
    // For the same reason each sheet is brought to the front before its order is walked.
    window->SetActivePage(test::PageOf(sheet->name));
    for (std::size_t i = 0; i < order.size(); ++i) {
      HWND control = Control(order[i]->name);
      EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) << order[i]->name;
      // The last control of a sheet leads to the tab control, and the check after the loop closes
      // the ring from the tabs back to the sheet's first control.
      HWND expected = i + 1 < order.size() ? Control(order[i + 1]->name) : tabs;
      EXPECT_EQ(GetNextDlgTabItem(window->handle(), control, FALSE), expected) << order[i]->name;
    }
    EXPECT_EQ(GetNextDlgTabItem(window->handle(), tabs, FALSE), Control(order.front()->name));
  }
  // The orders as the users know them.
  const std::vector<std::vector<std::string_view>> orders = {
      {"edtBook", "btnBook", "Button2", "edtSSReader", "btnSSReader", "cbxSSReader", "cbxBookinfo",
       "cbxBKList"},
      {"edtAddr", "btnApplyAddress", "btnSave", "btnCancel", "tvDir", "sgBooks"}};
  // The index into the list is the page number: 0 is the catalog tab, 1 the editor tab.
  for (std::size_t page = 0; page < orders.size(); ++page) {
    window->SetActivePage(static_cast<Page>(page));
    const auto& order = orders[page];
    // Only neighbours within the list are compared. What follows the last name is left out,
    // because on the editor tab the find bar is still showing and its controls come after sgBooks.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      HWND next = GetNextDlgTabItem(window->handle(), Control(order[i]), FALSE);
      EXPECT_EQ(next, Control(order[i + 1])) << order[i] << " -> " << order[i + 1];
    }
  }
}

TEST_F(Win32WindowTest, KeysAsOnWindowsCtrlTabChangesTabsEnterPressesTheFocusedButton) {
  // The message is handed straight to TranslateKeyboard, without a queue. The modifier keys are
  // not part of a MSG, so WithModifiers supplies them around the call, Shift first and Ctrl
  // second.
  MSG key{window->handle(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
  test::WithModifiers(false, true, [&] { EXPECT_TRUE(window->TranslateKeyboard(key)); });
  EXPECT_EQ(TabCtrl_GetCurSel(Control("pcMain")), 1);
  EXPECT_TRUE(IsWindowVisible(Control("tsDirEdit")));
  // Twice backwards from tab 1: the first step reaches 0, the second wraps round to 4, the last of
  // the five.
  test::WithModifiers(true, true, [&] { window->TranslateKeyboard(key); });
  test::WithModifiers(true, true, [&] { window->TranslateKeyboard(key); });
  EXPECT_EQ(TabCtrl_GetCurSel(Control("pcMain")), 4);  // backwards past the first

  window->SetActivePage(Page::tsCatalog);
  // The recording window hands this back as the user's choice when the command asks for a folder,
  // so the text in edtBook shows that Enter ran the button's whole command.
  window->chosenFolder = "C:\\图书";
  SetFocus(Control("btnBook"));
  MSG enter{Control("btnBook"), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(window->TranslateKeyboard(enter));
  EXPECT_EQ(window->prompts, std::vector<std::string>{std::string(kBookFolderPrompt)});
  EXPECT_EQ(WindowText(Control("edtBook")), "C:\\图书");
}

TEST_F(Win32WindowTest, TheBrowseButtonsStayDrawnOverTheirFields) {
  const std::pair<std::string_view, std::string_view> pairs[] = {{"edtBook", "btnBook"},
                                                                 {"edtSSReader", "btnSSReader"}};
  const auto expectButtonsDrawn = [&](std::string_view after) {
    for (const auto& [field, button] : pairs) {
      // The pixels have to be taken as they stand before the button is repainted. In the other
      // order a repaint would be compared with itself and a button drawn over by its field would
      // go unnoticed.
      const std::vector<COLORREF> shown = test::ShownPixels(Control(button));
      // The vectors are compared inside EXPECT_TRUE so that a failure names the button and the
      // step instead of printing pixel values.
      EXPECT_TRUE(shown == test::RepaintedPixels(Control(button))) << button << " after " << after;
    }
  };
  expectButtonsDrawn("showing");
  for (const auto& [field, button] : pairs) Type(Control(field), L"C:\\图书\\第一卷");
  expectButtonsDrawn("typing");
  for (const auto& [field, button] : pairs) {
    SetWindowTextW(Control(field), L"C:\\Program Files\\SSReader\\第二卷\\第三册");
  }
  expectButtonsDrawn("setting the text");
  ShowWindow(window->handle(), SW_MAXIMIZE);
  expectButtonsDrawn("maximising");
}

TEST_F(Win32WindowTest, EnterInTheAddressFieldAppliesTheAddress) {
  // The category need not be chosen here: a filled tree is enough to show that the address was
  // applied.
  MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n"));
  window->SetActivePage(Page::tsDirEdit);
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  SetFocus(Control("edtAddr"));
  MSG enter{Control("edtAddr"), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(window->TranslateKeyboard(enter));
  EXPECT_TRUE(TreeView_GetRoot(Control("tvDir")));
  EXPECT_TRUE(window->notices.empty());
  // A field without a handler of its own leaves Enter to the dialog keys.
  window->SetActivePage(Page::tsCatalog);
  MSG inBookField{Control("edtBook"), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  // Whether the key was taken is not checked, only that no command ran: a start or a browse would
  // have left a notice or a prompt.
  window->TranslateKeyboard(inBookField);
  EXPECT_TRUE(window->notices.empty());
  EXPECT_TRUE(window->prompts.empty());
}

TEST_F(Win32WindowTest, CtrlFShowsTheFindBarUnderTheGridWhichNarrowsTheRowsAndEscRestoresThem) {
  MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  HWND bar = Control("pnlFind");
  EXPECT_FALSE(IsWindowVisible(bar));
  // Splitter1 holds the tree, the grid and the bar between them, so its rectangle shows the room
  // that both panes lose to the find bar.
  const RECT gridBefore = PlaceInParent(Control("Splitter1"));

  MSG ctrlF{Control("tvDir"), WM_KEYDOWN, 'F', 1, 0, {}};
  test::WithModifiers(false, true, [&] { EXPECT_TRUE(window->TranslateKeyboard(ctrlF)); });
  EXPECT_TRUE(IsWindowVisible(bar));
  HWND field = Control("edtFind");
  EXPECT_EQ(GetFocus(), field);
  const RECT grid = PlaceInParent(Control("Splitter1"));
  EXPECT_EQ(grid.bottom, PlaceInParent(bar).top);
  EXPECT_LT(grid.bottom, gridBefore.bottom);

  // 420 stands in the page column and not in a name, so the match also shows that the search looks
  // beyond the first column.
  Type(field, L"420");
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(CellText(Grid(), 0, 0), "天龙");
  EXPECT_EQ(WindowText(Control("lblFindCount")), "显示 1 / 2 本");
  // Enter and F3 step through the rows with the focus in the bar, where
  // the next key goes on typing.
  MSG enter{field, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(window->TranslateKeyboard(enter));
  EXPECT_EQ(GetFocus(), field);
  // CurrentRow counts the rows on show. 天龙 is row 0 while it is the only match and row 1 once the
  // field is emptied, though the current book never changed.
  EXPECT_EQ(window->Grid().CurrentRow(), 0u);
  SetWindowTextW(field, L"");
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(window->Grid().CurrentRow(), 1u);  // 天龙 stays the current book
  MSG f3{field, WM_KEYDOWN, VK_F3, 1, 0, {}};
  EXPECT_TRUE(window->TranslateKeyboard(f3));
  EXPECT_EQ(GetFocus(), field);
  // With two rows the steps wrap at both ends: F3 goes from row 1 to row 0, Shift+F3 from 0 to 1
  // and then from 1 to 0.
  EXPECT_EQ(window->Grid().CurrentRow(), 0u);
  test::WithModifiers(true, false, [&] { EXPECT_TRUE(window->TranslateKeyboard(f3)); });
  EXPECT_EQ(window->Grid().CurrentRow(), 1u);
  test::WithModifiers(true, false, [&] { EXPECT_TRUE(window->TranslateKeyboard(f3)); });
  EXPECT_EQ(window->Grid().CurrentRow(), 0u);
  EXPECT_EQ(CellText(Grid(), 0, 0), "射雕");
  Type(field, L"天");
  EXPECT_EQ(RowCount(), 1);

  MSG escape{field, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  // Esc does more than hide the bar: it empties the field, which brings the filtered rows back,
  // gives the panes their old room and puts the focus into the grid's cell editor.
  EXPECT_TRUE(window->TranslateKeyboard(escape));
  EXPECT_FALSE(IsWindowVisible(bar));
  EXPECT_EQ(GetFocus(), window->Grid().editor());
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(WindowText(Control("lblFindCount")), "显示 2 / 2 本");
  EXPECT_EQ(WindowText(field), "");
  const RECT after = PlaceInParent(Control("Splitter1"));
  EXPECT_TRUE(EqualRect(&after, &gridBefore));

  // Ctrl+F from the tabs and from the window itself; the close button
  // gives the focus back to the grid too. Not on another tab.
  for (HWND from : {Control("pcMain"), window->handle()}) {
    SetFocus(from);
    MSG key{from, WM_KEYDOWN, 'F', 1, 0, {}};
    test::WithModifiers(false, true, [&] { EXPECT_TRUE(window->TranslateKeyboard(key)); });
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(GetFocus(), field);
    Press(*window, "btnFindClose");
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_EQ(GetFocus(), window->Grid().editor());
  }
  window->SetActivePage(Page::tsCatalog);
  // The result is left unchecked; what counts is that the bar stays hidden while another tab is in
  // front.
  test::WithModifiers(false, true, [&] { window->TranslateKeyboard(ctrlF); });
  EXPECT_FALSE(IsWindowVisible(bar));
  EXPECT_TRUE(window->errors.empty());
}

TEST_F(Win32WindowTest, ATitleClickSortsAndShowsTheDirection) {
  MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  HWND header = ListView_GetHeader(Grid());
  RECT pages;
  Header_GetItemRect(header, 2, &pages);
  // Mouse messages carry client coordinates, and the header's item rectangle is already in the
  // header's own, so nothing has to be converted.
  const LPARAM middle = MAKELPARAM((pages.left + pages.right) / 2, (pages.top + pages.bottom) / 2);
  const struct {
    const char* first;
    int format;
  } clicks[] = {{"射雕", HDF_SORTUP}, {"天龙", HDF_SORTDOWN}, {"射雕", 0}};
  // The clicks run through ascending, descending and back to the file's order. With 300 before 420
  // the first and third give the same first row, so only the arrow flag in the header tells them
  // apart.
  for (const auto& click : clicks) {
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(header, WM_LBUTTONUP, 0, middle);
    EXPECT_EQ(CellText(Grid(), 0, 0), click.first);
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(header, 2, &item);
    EXPECT_EQ(item.fmt & (HDF_SORTUP | HDF_SORTDOWN), click.format);
  }
}

TEST_F(Win32WindowTest, EveryButtonAndLinkReachesItsCommand) {
  // Stands for the user's answer in the folder dialog, which the recording window doesn't open.
  window->chosenFolder = "D:\\SSReader";
  Press(*window, "btnSSReader");
  EXPECT_EQ(WindowText(Control("edtSSReader")), "D:\\SSReader");
  Press(*window, "Label6");
  Press(*window, "Label2");
  EXPECT_EQ(window->links,
            (std::vector<std::string>{std::string(kHomePage),
                                      "mailto:" + std::string(kReportAddress) +
                                          "?subject=" + std::string(kReportSubject)}));
  SetWindowTextW(Control("edtAddr"), L"C:\\没有");
  Press(*window, "btnApplyAddress");
  SetWindowTextW(Control("edtBook"), L"C:\\没有");
  Press(*window, "Button2");
  // Both commands report the missing folder in the same words, so two equal notices mean that each
  // button reached its own command.
  EXPECT_EQ(window->notices,
            (std::vector<std::string>{"目录:C:\\没有不存在！", "目录:C:\\没有不存在！"}));
  EXPECT_TRUE(window->errors.empty());
}

// A right click on a category opens "恢复备份…", whose dialog puts the chosen
// backup back into the file and the grid.
TEST_F(Win32WindowTest, ACategorysContextMenuRestoresTheChosenBackup) {
  // Has to stand before the first save and live to the end of the test, so that the save,
  // ListBackups and the restore all look for backups in the same place.
  const test::ScopedDataHome dataHome(dir / "data");
  const std::string first = Gbk("射雕|Z:\\b\\射雕|300||0||\r\n");
  const std::string catalog = MakeLibrary(first);
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  // Column 3 is the author, empty in the file. Changing it and saving is what creates the one
  // backup, holding the bytes in `first`.
  ClickCell(0, 3);
  Type(window->Grid().editor(), L"金庸");
  Press(*window, "btnSave");
  ASSERT_EQ(ListBackups(catalog).size(), 1u);

  HWND tree = Control("tvDir");
  HTREEITEM category = TreeView_GetChild(tree, TreeView_GetRoot(tree));
  RECT item;
  TreeView_GetItemRect(tree, category, &item, TRUE);
  POINT at = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  // WM_CONTEXTMENU carries screen coordinates, while the tree gives the item's rectangle in its
  // own.
  ClientToScreen(tree, &at);
  SetCursorPos(at.x, at.y);
  std::string menuItem;
  std::string title;
  std::vector<std::string> rows;
  // Must be set before the message is sent below: that call returns only when the menu and the
  // dialog are finished, so the answers have to come from timers running in their message loops.
  OnNextTimer([&] {
    for (HWND menu : test::ThreadWindows(L"#32768")) {
      if (!IsWindowVisible(menu)) continue;
      constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
      const auto handle = reinterpret_cast<HMENU>(SendMessageW(menu, kGetMenu, 0, 0));
      wchar_t text[64] = {};
      // The item's position is looked up by its click handler, so the test still picks the right
      // item when the menu is reordered.
      const auto restore =
          static_cast<UINT>(std::ranges::find(CatalogMenu(), &TMainForm::mnuRestoreBackupClick,
                                              &MenuItemDesign::click) -
                            CatalogMenu().begin());
      GetMenuStringW(handle, restore, text, 64, MF_BYPOSITION);
      menuItem = platform::Utf8(text);
      // Nothing is highlighted when the menu opens, so the first Down lands on item 0 and item n
      // takes n + 1 presses. The keys are posted, because the menu's loop reads them from the
      // queue after this callback has returned.
      for (UINT i = 0; i <= restore; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
    // The dialog opens only after the posted keys have closed the menu, so it needs a timer of its
    // own, set from within the first.
    OnNextTimer([&] {
      for (HWND dialog : test::ThreadWindows(RestoreDialog::kClassName)) {
        if (!IsWindowVisible(dialog)) continue;
        title = WindowText(dialog);
        HWND list = GetDlgItem(dialog, RestoreDialog::kListId);
        for (int i = 0; i < ListBox_GetCount(list); ++i) {
          // One more than the text's length, as the list box also writes the terminating null;
          // c_str() then ends the row there.
          std::wstring row(static_cast<std::size_t>(ListBox_GetTextLen(list, i)) + 1, L'\0');
          ListBox_GetText(list, i, row.data());
          rows.push_back(platform::Utf8(row.c_str()));
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
      }
    });
  });
  // Taken before the restore, so that the dialog's rows are compared with the backups as they
  // stood when it opened.
  const std::vector<std::string> listed = BackupRows(ListBackups(catalog));
  window->answerYes = true;  // the question before the file is replaced
  // As the tree asks after a right click it leaves to its parent.
  SendMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(at.x, at.y));

  EXPECT_EQ(window->questions.size(), 1u);
  EXPECT_EQ(window->notices.size(), 1u);  // the word when it is done
  EXPECT_EQ(menuItem, kRestoreMenuCaption);
  EXPECT_EQ(title, kRestoreDialogDesign.caption);
  EXPECT_EQ(rows, listed);
  // The file has its first bytes again and the author cell is empty, so the grid was reloaded and
  // not left showing the replaced text.
  EXPECT_EQ(ReadBytes(catalog), first);
  EXPECT_EQ(CellText(Grid(), 0, 3), "");
  // Nodes are numbered from 0 in tree order: 0 is the library 小说, 1 its category 武侠, which stays
  // chosen through the restore.
  EXPECT_EQ(window->Form().SelectedEntry(), std::optional<editor::TreeNode>(1));
  EXPECT_TRUE(window->errors.empty());
}

// The items of the popup menu up now, and a choice among them by the keys
// (the item at `choose`, from 0; Esc for -1), from the message loop of the
// menu.
void ChooseFromMenuOnNextTimer(std::vector<std::string>& items, int choose) {
  // The list is captured by reference and must outlive the timer; captions are appended, so a
  // caller that uses it twice clears it in between. `choose` is copied, since this function
  // returns before the timer fires.
  OnNextTimer([&items, choose] {
    for (HWND menu : test::ThreadWindows(L"#32768")) {
      if (!IsWindowVisible(menu)) continue;
      constexpr UINT kGetMenu = 0x01E1;  // MN_GETHMENU
      const auto handle = reinterpret_cast<HMENU>(SendMessageW(menu, kGetMenu, 0, 0));
      for (int i = 0; i < GetMenuItemCount(handle); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(handle, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        items.push_back(platform::Utf8(text));
      }
      // For 0 there is one Down, which highlights the first item, and then Enter. For -1 the loop
      // doesn't run and Esc closes the menu with nothing chosen.
      for (int i = 0; i <= choose; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(menu, WM_KEYDOWN, choose < 0 ? VK_ESCAPE : VK_RETURN, 0);
    }
  });
}

TEST_F(Win32WindowTest, TheMenuKeyOpensTheTreesMenuOnTheChosenEntryAndTheGridsWithFind) {
  MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n"));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  HWND tree = Control("tvDir");
  std::vector<std::string> items;
  // Shift+F10 and the menu key ask with the point -1, -1.
  ChooseFromMenuOnNextTimer(items, -1);
  SendMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), -1);
  std::vector<std::string> catalogMenu;
  for (const MenuItemDesign& item : CatalogMenu()) catalogMenu.push_back(MenuText(item));
  EXPECT_EQ(items, catalogMenu);

  items.clear();
  ChooseFromMenuOnNextTimer(items, 0);
  HWND editor = window->Grid().editor();
  // Sent to the cell editor, which has the focus while the user works in the grid, so the request
  // has to find its way from there to the grid's menu.
  SendMessageW(editor, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editor), -1);
  std::vector<std::string> gridMenu;
  for (const MenuItemDesign& item : GridMenu()) gridMenu.push_back(MenuText(item));
  EXPECT_EQ(items, gridMenu);
  EXPECT_EQ(items.front(), "查找(&F)…\tCtrl+F");
  // The choice of item 0 was carried out, not just listed: the bar is up and has the focus.
  EXPECT_TRUE(IsWindowVisible(Control("pnlFind")));
  EXPECT_EQ(GetFocus(), Control("edtFind"));
  EXPECT_TRUE(window->errors.empty());
}

TEST_F(Win32WindowTest, ACategoryOpensSavesWhatWasJustTypedAndCancelReloads) {
  const std::string catalog =
      MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  ASSERT_EQ(RowCount(), 2);
  EXPECT_EQ(window->Form().SelectedEntry(), std::optional<editor::TreeNode>(1));
  EXPECT_EQ(CellText(Grid(), 1, 0), "天龙");
  EXPECT_EQ(CellText(Grid(), 1, 1), "Z:\\b\\天龙");

  // Row 1, column 3: the empty author of 天龙.
  ClickCell(1, 3);
  HWND editor = window->Grid().editor();
  EXPECT_EQ(GetFocus(), editor);
  EXPECT_TRUE(IsWindowVisible(editor));
  // Each keystroke reaches the form's rows at once.
  Type(editor, L"金");
  EXPECT_EQ(window->Form().GridRows()[1].Field(CatalogField::author), "金");
  Type(editor, L"庸");
  EXPECT_EQ(window->Form().GridRows()[1].Field(CatalogField::author), "金庸");
  // No Enter, no other cell: the save sees the typing.
  Press(*window, "btnSave");
  // The author lands between the pages and the 0, and the line of the untouched book keeps its
  // bytes.
  EXPECT_EQ(ReadBytes(catalog),
            Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420|金庸|0||\r\n"));

  // The save left the editor open with the caret behind 金庸, so the new text is appended. A fresh
  // click would have selected the cell's text and typing would have replaced it.
  Type(editor, L"古龙");
  EXPECT_EQ(CellText(Grid(), 1, 3), "金庸古龙");
  Press(*window, "btnCancel");
  // Cancel reads the catalog again, so the cell goes back to the last saved text, not to the empty
  // one it began with.
  EXPECT_EQ(CellText(Grid(), 1, 3), "金庸");
  EXPECT_EQ(WindowText(editor), "金庸");  // the editor shows the reloaded cell
  EXPECT_TRUE(window->errors.empty());
}

TEST_F(Win32WindowTest, EscGivesTheCellBackItsTextFromBeforeTheEdit) {
  const std::string catalog =
      MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  ClickCell(1, 3);
  HWND editor = window->Grid().editor();
  Type(editor, L"金庸");
  Press(*window, "btnSave");  // saved right after typing: the save has it
  // Clicking the cell again begins a new edit with the saved text selected, so 金庸 is what Esc has
  // to give back, not the empty cell from before the save.
  ClickCell(1, 3);
  Type(editor, L"XYZ");
  EXPECT_EQ(CellText(Grid(), 1, 3), "XYZ");  // the cell's text chosen, typed over
  KeyDown(editor, VK_ESCAPE);
  EXPECT_EQ(CellText(Grid(), 1, 3), "金庸");
  EXPECT_EQ(WindowText(editor), "金庸");
  EXPECT_EQ(window->Form().GridRows()[1].Field(CatalogField::author), "金庸");
  EXPECT_EQ(GetFocus(), editor);
  // Another cell's edit begins where the editor moved.
  KeyDown(editor, VK_UP);
  // The editor has moved to row 0, whose author is empty. Esc there must restore that empty text
  // and leave row 1 alone, which fails if the text to restore is not renewed with each cell.
  Type(editor, L"Z");
  KeyDown(editor, VK_ESCAPE);
  EXPECT_EQ(CellText(Grid(), 0, 3), "");
  EXPECT_EQ(CellText(Grid(), 1, 3), "金庸");
  EXPECT_EQ(ReadBytes(catalog),
            Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420|金庸|0||\r\n"));
  EXPECT_TRUE(window->errors.empty());
}

TEST_F(Win32WindowTest, TheEditorShowsWhatTheCellKeepsWithTheCaretAfterTheTypedText) {
  // A line with no separators still counts as a record.
  MakeLibrary("\r\n");  // one record, every cell empty
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  ClickCell(0, 0);
  HWND editor = window->Grid().editor();
  // The bar separates fields in the catalog, so the cell drops it. Three characters are typed and
  // two kept, and the caret has to stand at 2, not 3.
  Type(editor, L"红|楼");
  EXPECT_EQ(WindowText(editor), "红楼");
  EXPECT_EQ(window->Form().GridRows()[0].Field(CatalogField::bookName), "红楼");
  DWORD start = 0, end = 0;
  SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 2u);
  // Pasted in the middle, line breaks and all.
  SendMessageW(editor, EM_SETSEL, 1, 1);
  // Five characters are inserted at position 1, of which the line break and the bar are dropped.
  // The two kept ones put the caret at 1 + 2 = 3, so the next character goes in before 楼.
  SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a\r\nb|"));
  EXPECT_EQ(WindowText(editor), "红ab楼");
  EXPECT_EQ(window->Form().GridRows()[0].Field(CatalogField::bookName), "红ab楼");
  SendMessageW(editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 3u);
  Type(editor, L"梦");
  EXPECT_EQ(CellText(Grid(), 0, 0), "红ab梦楼");
}

TEST_F(Win32WindowTest, TabAndArrowsMoveBetweenCellsAndNeverAddRows) {
  MakeLibrary("\r\n\r\n\r\n\r\n");  // four records, every cell empty
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  HWND editor = window->Grid().editor();
  ClickCell(0, 0);
  using Cell = std::pair<std::size_t, std::size_t>;
  // Row first, column second, read anew from the grid at each call.
  const auto at = [&] { return Cell(window->Grid().CurrentRow(), window->Grid().CurrentColumn()); };
  KeyDown(editor, VK_TAB);
  EXPECT_EQ(at(), Cell(0, 1));
  KeyDown(editor, VK_RIGHT);  // empty cell: the caret is at its end
  EXPECT_EQ(at(), Cell(0, 2));
  KeyDown(editor, VK_DOWN);
  EXPECT_EQ(at(), Cell(1, 2));
  test::WithModifiers(true, false, [&] { KeyDown(editor, VK_TAB); });
  EXPECT_EQ(at(), Cell(1, 1));
  KeyDown(editor, VK_LEFT);
  // The first Left went from column 1 to column 0; this one has nowhere to go and must not jump to
  // the row above.
  KeyDown(editor, VK_LEFT);  // stays in the first column
  EXPECT_EQ(at(), Cell(1, 0));
  Type(editor, L"ab");
  // The caret is behind "ab", at 2, so Left takes it to 1 inside the text. A cell is left only
  // from the end of its text on that side.
  KeyDown(editor, VK_LEFT);  // the caret moves within the text first
  EXPECT_EQ(at(), Cell(1, 0));

  // The last row and cell: Down stays, Tab leaves the grid, no row is added.
  ClickCell(3, 5);
  KeyDown(editor, VK_DOWN);
  EXPECT_EQ(at(), Cell(3, 5));
  KeyDown(editor, VK_TAB);
  // Where the focus goes is left open here; the point is that Tab doesn't hold the user in the
  // last cell.
  EXPECT_NE(GetFocus(), editor);
  EXPECT_EQ(RowCount(), 4);
  EXPECT_EQ(CellText(Grid(), 1, 0), "ab");
  // The columns cannot be dragged into another order; the cells are 18
  // high, and the grid line below each takes one more.
  EXPECT_FALSE(ListView_GetExtendedListViewStyle(Grid()) & LVS_EX_HEADERDRAGDROP);
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(Grid()) & LVS_EX_GRIDLINES);
  RECT row;
  ListView_GetItemRect(Grid(), 0, &row, LVIR_BOUNDS);
  EXPECT_EQ(row.bottom - row.top, 18 + 1);
}

TEST_F(Win32WindowTest, AHundredThousandRecordsOpenAndSaveBackByteForByte) {
  std::string catalog;
  // The page counts repeat from 0 to 499, so the last record, 99999, has 99999 % 500 = 499 pages.
  for (int i = 0; i < 100000; ++i) {
    catalog += "书" + std::to_string(i) + "|D:\\books\\" + std::to_string(i) + "|" +
               std::to_string(i % 500) + "||0||\r\n";
  }
  const std::string path = MakeLibrary(Gbk(catalog));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  ASSERT_EQ(RowCount(), 100000);
  EXPECT_EQ(CellText(Grid(), 99999, 0), "书99999");
  EXPECT_EQ(CellText(Grid(), 99999, 2), "499");
  // Moves by index, as the last row is far outside the visible part of the grid and has no place
  // to click until it is scrolled into view.
  window->Grid().MoveTo(99999, 1);
  EXPECT_TRUE(IsWindowVisible(window->Grid().editor()));
  EXPECT_EQ(WindowText(window->Grid().editor()), "D:\\books\\99999");
  Press(*window, "btnSave");
  // Nothing was edited, so the save must reproduce each record exactly, its empty fields and line
  // ends included.
  EXPECT_EQ(ReadBytes(path), Gbk(catalog));
}

TEST_F(Win32WindowTest, FillingTheTreeChoosesNothingAndALibraryKeepsTheGrid) {
  MakeLibrary(Gbk("射雕|Z:\\b\\射雕|300||0||\r\n"));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  ASSERT_EQ(RowCount(), 1);
  // Applying again rebuilds the tree: the grid stays as it was.
  Press(*window, "btnApplyAddress");
  // The rebuilt tree must come up without a selection, which would otherwise load a catalog over
  // the rows still in the grid.
  EXPECT_FALSE(TreeView_GetSelection(Control("tvDir")));
  EXPECT_FALSE(window->Form().SelectedEntry());
  EXPECT_EQ(RowCount(), 1);
  // The root is a library and has no catalog of its own, so choosing it leaves the books on show.
  TreeView_SelectItem(Control("tvDir"), TreeView_GetRoot(Control("tvDir")));
  EXPECT_EQ(CellText(Grid(), 0, 0), "射雕");
  EXPECT_TRUE(window->errors.empty());
}

TEST_F(Win32WindowTest, AtItsMinimumSizeNoControlIsCutOff) {
  // Asks for 1 by 1 and lets the window hold itself at its minimum. SWP_NOMOVE makes the two zeros
  // before the size count for nothing.
  SetWindowPos(window->handle(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT frame;
  GetWindowRect(window->handle(), &frame);
  EXPECT_LE(frame.right - frame.left, kWindowDesign.width);
  EXPECT_LE(frame.bottom - frame.top, kWindowDesign.height);
  for (const ControlDesign* sheet : ChildrenOf("pcMain")) {
    SCOPED_TRACE(std::string(sheet->name));
    window->SetActivePage(test::PageOf(sheet->name));
    HWND room = window->Control(*sheet);
    RECT client;
    GetClientRect(room, &client);
    for (const ControlDesign& control : FormControls()) {
      // A control is measured against its own sheet only, however deep its parents are nested in
      // it.
      if (SheetOf(control) != sheet->name) continue;
      RECT place;
      GetWindowRect(window->Control(control), &place);
      // From screen coordinates into the sheet's; the count of 2 converts both corners of the
      // rectangle.
      MapWindowPoints(nullptr, room, reinterpret_cast<POINT*>(&place), 2);
      const std::string name(control.name.empty() ? control.caption : control.name);
      EXPECT_FALSE(IsRectEmpty(&place)) << name;
      EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                  place.bottom <= client.bottom)
          << name;
    }
  }
  // The widest control lies right at the edge: a narrower window would cut it.
  HWND warning = window->Control(*ChildrenOf("ToolBar1").back());
  RECT client;
  GetClientRect(Control("tsDirEdit"), &client);
  RECT place;
  GetWindowRect(warning, &place);
  MapWindowPoints(nullptr, Control("tsDirEdit"), reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.right, client.right);
}

TEST_F(Win32WindowTest, DraggingTheSplitterLeavesTreeAndGridPaintedAsTheyAre) {
  std::string catalog;
  for (int i = 0; i < 40; ++i)
    catalog += "书" + std::to_string(i) + "|Z:\\b\\" + std::to_string(i) + "|300||0||\r\n";
  MakeLibrary(Gbk(catalog));
  SetWindowTextW(Control("edtAddr"), platform::Utf16(dir / "local").c_str());
  ChooseCategory();
  ClickCell(2, 1);
  HWND panes = Control("Splitter1");
  // The panes' children are the tree, the grid and the bar; the bar has no name in the design, so
  // it is found as the one that is neither of the others.
  HWND bar = GetWindow(panes, GW_CHILD);
  while (bar && (bar == Control("tvDir") || bar == Grid())) bar = GetWindow(bar, GW_HWNDNEXT);
  ASSERT_TRUE(bar);
  // Right by 80 and then left by 120 from there, so both panes are seen growing and shrinking.
  for (const int by : {80, -120}) {
    SCOPED_TRACE(by);
    const RECT before = PlaceInParent(Control("tvDir"));
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    // As the pointer moves: a step at a time, painted between steps. The
    // pointer is seen from the bar, which moves with it.
    const LONG grabbed = PlaceInParent(bar).left + 1;
    for (int step = 1; step <= 4; ++step) {
      // Takes the bar's own movement out of the pointer's position. With the bar at 200 and
      // grabbed at 201, the first step of 80 / 4 aims at 221 and gives x = 21; the bar then stands
      // at 220, so the next target, 241, gives 21 again.
      const int x = grabbed + by * step / 4 - PlaceInParent(bar).left;
      SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 10));
      // Called for its painting, not its result: a fault that arises only when a moved pane is
      // painted between two moves would not show after one single jump.
      test::ShownPixels(panes);
    }
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(1, 10));
    EXPECT_EQ(PlaceInParent(Control("tvDir")).right, before.right + by);
    const std::vector<COLORREF> shown = test::ShownPixels(panes);
    EXPECT_TRUE(shown == test::RepaintedPixels(panes));
  }
}

TEST_F(Win32WindowTest, ANewDpiScalesPlacesFontsAndGrid) {
  RECT suggested;
  GetWindowRect(window->handle(), &suggested);
  // 1125 by 825 is 750 by 550 at 1.5, the ratio of 144 dpi to the standard 96.
  suggested.right = suggested.left + 1125;
  suggested.bottom = suggested.top + 825;
  SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
               reinterpret_cast<LPARAM>(&suggested));
  const RECT place = PlaceInParent(Control("edtBook"));
  EXPECT_EQ(place.left, 102);
  // 241 * 1.5 is 361.5, which goes up to 362.
  EXPECT_EQ(place.right - place.left, 362);  // 241 * 1.5, rounded
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control("Button2"), WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_EQ(font.lfHeight, -18);
  // 160 at the standard dpi, times 1.5.
  EXPECT_EQ(ListView_GetColumnWidth(Grid(), 0), 240);
  RECT row;
  ListView_GetItemRect(Grid(), 0, &row, LVIR_BOUNDS);
  // The cell's 18 become 27, while the grid line stays one pixel wide at any dpi.
  EXPECT_EQ(row.bottom - row.top, 27 + 1);
}

TEST_F(Win32WindowTest, AtAnyDpiControlsSideBySideInTheDesignStaySideBySide) {
  for (const UINT dpi : {120u, 144u, 168u, 192u}) {
    SCOPED_TRACE(dpi);
    RECT suggested;
    GetWindowRect(window->handle(), &suggested);
    SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    for (const ControlDesign& control : FormControls()) {
      // Aligned controls and sheets take their place from the room around them, so only the freely
      // placed ones can run into each other through rounding.
      if (control.align != Align::kNone || control.kind == ControlKind::kTabSheet) continue;
      for (const ControlDesign* other : ChildrenOf(control.parent)) {
        if (other == &control || other->align != Align::kNone) continue;
        const Place& a = control.place;
        const Place& b = other->place;
        // The comparisons are strict, so two controls that merely touch don't overlap: one at 0
        // with width 10 and one at 10 count as side by side.
        const bool overlapInDesign = a.left < b.left + b.width && b.left < a.left + a.width &&
                                     a.top < b.top + b.height && b.top < a.top + a.height;
        // Controls laid over each other in the design may stay so; only pairs that are apart there
        // are held to it.
        if (overlapInDesign) continue;
        const RECT placeA = PlaceInParent(window->Control(control));
        const RECT placeB = PlaceInParent(window->Control(*other));
        RECT overlap;
        // Guards the rounding. If position and size were rounded separately, a control at 1 with
        // width 1 would end at 2 + 2 = 4 at 1.5, over a neighbour at 2 that scales to 3. Rounding
        // the edges gives both the same 3.
        EXPECT_FALSE(IntersectRect(&overlap, &placeA, &placeB))
            << control.caption << control.name << " and " << other->caption << other->name;
      }
    }
    // Nothing stands over "取消修改": it keeps all of its window.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist, hence the empty one made above.
    // ERROR is the answer for a window without a region, meaning that no part of the button is
    // clipped away.
    EXPECT_EQ(GetWindowRgn(Control("btnCancel"), region), ERROR);
    DeleteObject(region);
  }
}

}  // namespace
}  // namespace shelvix::app::win32
