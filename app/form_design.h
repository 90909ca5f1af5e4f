#pragma once
// The main window as it stands before it is first shown, without a toolkit:
// every control with its name, kind, parent, caption, place and first state,
// the tab order, the frame and the progress dialog. Each window builds its
// controls from this description and its tests check them against it.
// Places are pixels at 96 dpi.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/book_grid.h"
#include "formats/message_texts.h"

namespace shelvix::app {

class TMainForm;

// The controls whose text the form reads or writes.
// lblFindCount is a label whose text the form sets.
enum class TextControl {
  edtBook,
  edtSSReader,
  edtAddr,
  memHelp,
  memHistory,
  edtFind,
  lblFindCount
};

enum class CheckBox { cbxSSReader, cbxBookinfo, cbxBKList, cbxKeepEdits };

// The tab sheets of pcMain, in their order.
enum class Page { tsCatalog, tsDirEdit, tsHelp, tsHistory, tsAbout };

// The control of each: the name it has in the description.
std::string_view NameOf(TextControl control);
std::string_view NameOf(CheckBox box);
std::string_view NameOf(Page page);

enum class ControlKind {
  kPageControl,  // its tab sheets are its children, in their order
  kTabSheet,     // the caption is the tab's text
  kLabel,
  kLink,  // a label in blue, underlined, with a hand cursor; a click runs its handler
  kEdit,
  kButton,
  kCheckBox,
  kMemo,  // read-only, lines broken at CR LF
  kToolBar,
  kTreeView,     // read-only entries, indented by kTreeIndent
  kSplitter,     // divides its two children; the user drags the border between them
  kGrid,         // sgBooks: kGridDesign
  kListBox,      // rows of text, one chosen
  kProgressBar,  // a bar moving while the work's end is unknown
};

// How a control takes its room in its parent: at its place, along the top,
// bottom or left edge (only the height or the width of its place counts), or
// all the room the others leave. A control along the bottom edge takes its
// room before the one that fills the rest, wherever it is described.
enum class Align { kNone, kTop, kLeft, kClient, kBottom };

struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A control's font where it is not the window's.
struct FontDesign {
  int pixelHeight = 0;  // 0: the window's
  bool bold = false;
};

using ClickHandler = void (TMainForm::*)();

struct ControlDesign {
  // The object name; empty for labels nothing refers to.
  std::string_view name = {};
  ControlKind kind;
  // The control it stands on; empty for the window itself.
  std::string_view parent = {};
  // The caption, or for an edit its design-time text.
  std::string_view caption = {};
  Place place = {};
  Align align = Align::kNone;
  // The place in the tab order of its tab sheet, from 0, the controls of a
  // tool bar counting as the sheet's; -1 for none.
  int tabOrder = -1;
  bool checked = false;            // check boxes
  bool verticalScrollBar = false;  // memos: always shown
  FontDesign font = {};
  // What a click runs (buttons and links).
  ClickHandler click = nullptr;
  // What Enter in it runs (edits).
  ClickHandler enter = nullptr;
  // Not shown until the form shows it; while hidden it takes no room.
  bool hidden = false;
};

// Every control, each after its parent, the children of a parent in the
// order they are laid out (a page control's tab sheets in their tab order).
std::span<const ControlDesign> FormControls();
// The control of that name in `design`; nullptr for none.
const ControlDesign* FindControl(std::span<const ControlDesign> design, std::string_view name);
// The controls of `design` that stand directly on `parent`, in description
// order.
std::vector<const ControlDesign*> ChildrenOf(std::span<const ControlDesign> design,
                                             std::string_view parent);
// The same in FormControls.
const ControlDesign* FindControl(std::string_view name);
std::vector<const ControlDesign*> ChildrenOf(std::string_view parent);
// The tab sheet a control stands on, at any depth; empty for none.
std::string_view SheetOf(const ControlDesign& control);
// The controls of a tab sheet that take part in its tab order, in that order.
std::vector<const ControlDesign*> TabOrderOf(std::string_view sheet);

struct Size {
  int width = 0;
  int height = 0;
};

struct WindowDesign {
  std::string_view name;
  std::string_view caption;
  int width;  // the outer size; the window opens centred on the desktop
  int height;
  std::string_view fontFamily;  // in the GB2312 character set
  int fontPixelHeight;
};

inline constexpr WindowDesign kWindowDesign = {"MainForm", kApplicationTitle, 750, 550, "宋体", 12};

// The tab in front until the window is first shown.
inline constexpr Page kDesignTimePage = Page::tsDirEdit;

// What edtAddr shows until the window is first shown.
inline constexpr std::string_view kDesignTimeAddress = "E:\\_电子书籍\\local";

inline constexpr int kTreeIndent = 19;

// sgBooks: one fixed title row (its texts come when the window is first
// shown), no fixed column, lines between all cells, cells edited in place;
// the user can drag column widths but cannot add, remove or move rows.
struct GridDesign {
  std::array<int, editor::kGridColumns> columnWidths;
  int rowHeight;
};

inline constexpr GridDesign kGridDesign = {editor::kGridColumnWidths, 18};

// The bar under the grid that filters its rows: hidden until Ctrl+F.
inline constexpr std::string_view kFindBarName = "pnlFind";

// A key that runs a command of the form while the focus is inside `scope`,
// a control of the design, with exactly the modifiers given.
enum class ShortcutKey { kF, kF3, kEscape };
struct ShortcutDesign {
  ShortcutKey key;
  bool control;
  bool shift;
  std::string_view scope;
  ClickHandler command;
};

// The keys of the find bar: Ctrl+F on the "书目编辑" tab shows it, F3 and
// Shift+F3 step through the shown rows, Esc in the bar hides it.
std::span<const ShortcutDesign> FormShortcuts();

// The key as a menu shows it beside its command: "Ctrl+F", "Shift+F3".
std::string KeyName(const ShortcutDesign& shortcut);

// One command of a context menu; "&" stands before its access key.
struct MenuItemDesign {
  std::string_view caption;
  ClickHandler click;
};

// What a menu shows for an item: its caption, and after a tab the key of
// the first of FormShortcuts that runs the same command, if any.
std::string MenuText(const MenuItemDesign& item);

// The tree's context menu on a catalog (a category entry); its commands
// act on the selected entry, which the entry clicked becomes first. It
// opens from the keyboard too (the menu key, Shift+F10) on the selected
// entry.
std::span<const MenuItemDesign> CatalogMenu();

// sgBooks' context menu: the find bar first, then the current row's book folder.
std::span<const MenuItemDesign> GridMenu();

// The file dialogs of the CSV commands.
inline constexpr std::string_view kExportCsvTitle = "导出为CSV";
inline constexpr std::string_view kImportCsvTitle = "从CSV导入";
inline constexpr std::string_view kCsvFilter = "CSV文件 (*.csv)";

// The Start command's modal progress dialog.
struct ProgressDialogDesign {
  std::string_view caption;
  std::string_view cancelCaption;
  int width;        // at least
  int folderWidth;  // the folder line is shortened in the middle to fit
};

inline constexpr ProgressDialogDesign kProgressDialogDesign = {kApplicationTitle, "取消", 480, 440};

// The context menu of a catalog entry of tvDir, and the modal dialog it
// opens: the catalog's backups, one a row, newest first and chosen.
inline constexpr std::string_view kRestoreMenuCaption = "恢复备份(&R)…";
struct RestoreDialogDesign {
  std::string_view caption;
  std::string_view restoreCaption;  // the default button
  std::string_view cancelCaption;
  int width;
  int height;  // of the list
};
// The catalog menu's check of the catalog's books, and its modal result
// dialog: a summary line, the rows of app/check_result.h, and its buttons.
inline constexpr std::string_view kCheckMenuCaption = "检查书目(&C)…";
struct CheckDialogDesign {
  std::string_view caption;
  std::string_view exportCaption;
  std::string_view openFolderCaption;
  std::string_view closeCaption;
  int width;
  int height;  // of the list
};
inline constexpr CheckDialogDesign kCheckDialogDesign = {"检查书目", "导出为CSV…", "打开文件夹",
                                                         "关闭",     560,          300};
// The file dialog of its "导出为CSV…".
inline constexpr std::string_view kExportCheckTitle = "导出检查报告";
// sgBooks' context menu item opening the folder of the current row's book.
inline constexpr std::string_view kOpenBookFolderCaption = "打开所在文件夹(&O)";

inline constexpr RestoreDialogDesign kRestoreDialogDesign = {"恢复备份", "恢复", "取消", 320, 160};

}  // namespace shelvix::app
