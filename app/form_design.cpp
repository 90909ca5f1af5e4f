/*
 * Holds the main window as one constant table and answers questions about it by name. Controls
 * refer to their parents by name, so the table is a tree: ChildrenOf goes down it, SheetOf climbs
 * it with FindControl, and TabOrderOf asks SheetOf about each control in the tab order. The
 * enumerations reach the same names through NameOf. Shortcuts and menu items hold pointers to the
 * form's member functions, and MenuText joins the two by comparing them, so a menu's key text
 * follows the shortcut table.
 */
#include "app/form_design.h"

#include <algorithm>
#include <array>

#include "app/form_texts.h"
#include "app/main_form.h"

namespace shelvix::app {
namespace {

using enum ControlKind;

// One maker per kind of row, so that the table reads like the window.
constexpr ControlDesign Sheet(std::string_view name, std::string_view caption) {
  return {.name = name, .kind = kTabSheet, .parent = "pcMain", .caption = caption};
}

// Leaves the name empty, so FindControl cannot return such a label. One whose text is set later
// needs a name and is written out in the table, as lblFindCount is.
constexpr ControlDesign Label(std::string_view parent, std::string_view caption, Place place,
                              FontDesign font = {}) {
  return {.kind = kLabel, .parent = parent, .caption = caption, .place = place, .font = font};
}

constexpr ControlDesign Edit(std::string_view name, std::string_view parent, std::string_view text,
                             Place place, int tabOrder, ClickHandler enter = nullptr) {
  return {.name = name,
          .kind = kEdit,
          .parent = parent,
          .caption = text,
          .place = place,
          .tabOrder = tabOrder,
          .enter = enter};
}

constexpr ControlDesign Button(std::string_view name, std::string_view parent,
                               std::string_view caption, Place place, int tabOrder,
                               ClickHandler click) {
  return {.name = name,
          .kind = kButton,
          .parent = parent,
          .caption = caption,
          .place = place,
          .tabOrder = tabOrder,
          .click = click};
}

constexpr ControlDesign Check(std::string_view name, std::string_view caption, Place place,
                              int tabOrder, bool checked) {
  return {.name = name,
          .kind = kCheckBox,
          .parent = "tsCatalog",
          .caption = caption,
          .place = place,
          .tabOrder = tabOrder,
          .checked = checked};
}

// The address is also the text shown. A link is given no tab number, so it keeps -1 and TabOrderOf
// leaves it out.
constexpr ControlDesign Link(std::string_view name, std::string_view address, Place place,
                             ClickHandler click) {
  return {.name = name,
          .kind = kLink,
          .parent = "tsAbout",
          .caption = address,
          .place = place,
          .click = click};
}

// The defaults suit a control that takes all the room left and stays out of the tab order.
constexpr ControlDesign Filling(std::string_view name, ControlKind kind, std::string_view parent,
                                Align align = Align::kClient, Place place = {}, int tabOrder = -1) {
  return {.name = name,
          .kind = kind,
          .parent = parent,
          .place = place,
          .align = align,
          .tabOrder = tabOrder};
}

// Order carries meaning: a later control stands over an earlier one of the same parent. edtBook
// runs from 68 to 309 and btnBook starts at 275, so the button must come after the edit, whose
// text then stops 34 short of its right edge. Names must be unique, as a search returns the first
// match. Tab numbers run through a whole sheet, across its bars: on tsDirEdit the tool bar has 0
// to 3, the tree and grid 4 and 5, the find bar 6 and 7.
constexpr ControlDesign kControls[] = {
    Filling("pcMain", kPageControl, ""),

    // The fields and options of the Start command.
    Sheet("tsCatalog", "书目整理"),
    Label("tsCatalog", "图书目录：", {8, 8, 60, 12}),
    Label("tsCatalog", "超星目录：", {8, 32, 60, 12}),
    Edit("edtBook", "tsCatalog", "", {68, 6, 241, 20}, 0),
    Button("btnBook", "tsCatalog", "浏览", {275, 8, 33, 17}, 1, &TMainForm::btnBookClick),
    Button("Button2", "tsCatalog", "开始", {8, 56, 57, 22}, 2, &TMainForm::Button2Click),
    Edit("edtSSReader", "tsCatalog", "", {68, 30, 241, 20}, 3),
    Button("btnSSReader", "tsCatalog", "浏览", {275, 32, 33, 17}, 4, &TMainForm::btnSSReaderClick),
    Check("cbxSSReader", "将书目加到阅读器", {320, 8, 121, 17}, 5, true),
    Check("cbxBookinfo", "更新bookinfo.dat", {448, 8, 121, 17}, 6, true),
    Check("cbxBKList", "将目录文件bklist.dat放在图书所在目录", {320, 24, 249, 17}, 7, false),
    Check("cbxKeepEdits", "保留已编辑的书目信息", {320, 40, 249, 17}, 8, false),

    // The tool bar above the library tree and the catalog grid.
    Sheet("tsDirEdit", "书目编辑"),
    Filling("ToolBar1", kToolBar, "tsDirEdit", Align::kTop, {0, 0, 0, 29}),
    Label("ToolBar1", "书目地址", {0, 2, 48, 20}),
    Edit("edtAddr", "ToolBar1", kDesignTimeAddress, {48, 2, 229, 20}, 0,
         &TMainForm::btnApplyAddressClick),
    Button("btnApplyAddress", "ToolBar1", "应用地址", {277, 2, 75, 20}, 1,
           &TMainForm::btnApplyAddressClick),
    Button("btnSave", "ToolBar1", "保存修改", {352, 2, 75, 20}, 2, &TMainForm::btnSaveClick),
    Button("btnCancel", "ToolBar1", "取消修改", {427, 2, 75, 20}, 3, &TMainForm::btnCancelClick),
    Label("ToolBar1", "敬告：请编辑前先备份原书目", {502, 2, 221, 20}, {16, true}),
    Filling("Splitter1", kSplitter, "tsDirEdit"),
    Filling("tvDir", kTreeView, "Splitter1", Align::kLeft, {0, 0, 161, 0}, 4),
    Filling("sgBooks", kGrid, "Splitter1", Align::kClient, {}, 5),
    // The find bar under the grid.
    {.name = kFindBarName,
     .kind = kToolBar,
     .parent = "tsDirEdit",
     .place = {0, 0, 0, 24},
     .align = Align::kBottom,
     .hidden = true},
    Label(kFindBarName, "查找：", {4, 6, 36, 12}),
    Edit("edtFind", kFindBarName, "", {40, 2, 229, 20}, 6, &TMainForm::edtFindEnter),
    {.name = "lblFindCount", .kind = kLabel, .parent = kFindBarName, .place = {277, 6, 180, 12}},
    Button("btnFindClose", kFindBarName, "×", {460, 2, 20, 20}, 7, &TMainForm::btnFindCloseClick),

    Sheet("tsHelp", "帮助"),
    {.name = "memHelp",
     .kind = kMemo,
     .parent = "tsHelp",
     .align = Align::kClient,
     .verticalScrollBar = true},
    Sheet("tsHistory", "修订历史"),
    Filling("memHistory", kMemo, "tsHistory"),

    // Product, version, author, terms and the two links.
    Sheet("tsAbout", "关于"),
    Label("tsAbout", kApplicationTitle, {40, 32, 300, 28}, {21, true}),
    Label("tsAbout", kVersionCaption, {40, 72, 300, 16}),
    Label("tsAbout", kAuthorCaption, {40, 96, 400, 16}),
    Label("tsAbout", kTermsCaption, {40, 120, 600, 16}),
    Label("tsAbout", "主页：", {40, 152, 48, 16}),
    Link("Label6", kHomePage, {88, 152, 120, 14}, &TMainForm::Label6Click),
    Label("tsAbout", "EMail：", {40, 176, 48, 16}),
    Link("Label2", kReportAddress, {88, 176, 120, 14}, &TMainForm::Label2Click),
};

}  // namespace

// The enumerator's value is the index, so the names must stand in the order of the enumeration:
// edtFind is 5 and gives the sixth name. An enumerator added without a name here would index past
// the end.
std::string_view NameOf(TextControl control) {
  constexpr std::array<std::string_view, 7> kNames = {
      "edtBook", "edtSSReader", "edtAddr", "memHelp", "memHistory", "edtFind", "lblFindCount"};
  return kNames[static_cast<std::size_t>(control)];
}

// Indexed in the same way: cbxBKList is 2 and gives the third name.
std::string_view NameOf(CheckBox box) {
  constexpr std::array<std::string_view, 4> kNames = {"cbxSSReader", "cbxBookinfo", "cbxBKList",
                                                      "cbxKeepEdits"};
  return kNames[static_cast<std::size_t>(box)];
}

// These names must match the sheets in the table, since FormShortcuts takes its scopes from here.
std::string_view NameOf(Page page) {
  constexpr std::array<std::string_view, 5> kNames = {"tsCatalog", "tsDirEdit", "tsHelp",
                                                      "tsHistory", "tsAbout"};
  return kNames[static_cast<std::size_t>(page)];
}

std::span<const ControlDesign> FormControls() { return kControls; }

std::span<const ShortcutDesign> FormShortcuts() {
  // Static, because the returned span points into it after the call. The find keys are scoped to
  // the whole sheet, which holds both the grid and the find bar, while Esc is limited to the bar.
  // The flags are control, then shift.
  static const ShortcutDesign kShortcuts[] = {
      {ShortcutKey::kF, true, false, NameOf(Page::tsDirEdit), &TMainForm::FindBarShow},
      {ShortcutKey::kF3, false, false, NameOf(Page::tsDirEdit), &TMainForm::FindNext},
      {ShortcutKey::kF3, false, true, NameOf(Page::tsDirEdit), &TMainForm::FindPrevious},
      {ShortcutKey::kEscape, false, false, kFindBarName, &TMainForm::btnFindCloseClick},
  };
  return kShortcuts;
}

std::string KeyName(const ShortcutDesign& shortcut) {
  std::string name;
  if (shortcut.control) name += "Ctrl+";
  if (shortcut.shift) name += "Shift+";
  switch (shortcut.key) {
    case ShortcutKey::kF:
      return name + "F";
    case ShortcutKey::kF3:
      return name + "F3";
    case ShortcutKey::kEscape:
      return name + "Esc";
  }
  // Reached only with a value outside the enumeration; the modifiers alone are returned.
  return name;
}

std::string MenuText(const MenuItemDesign& item) {
  std::string text(item.caption);
  const std::span<const ShortcutDesign> shortcuts = FormShortcuts();
  // 查找(&F)… runs FindBarShow, as the first shortcut does, and so gets a tab and Ctrl+F. CSV export
  // has no shortcut and keeps its bare caption.
  const auto key = std::ranges::find(shortcuts, item.click, &ShortcutDesign::command);
  if (key != shortcuts.end()) text += "\t" + KeyName(*key);
  return text;
}

// None of these commands is in FormShortcuts, so MenuText adds no key to them.
std::span<const MenuItemDesign> CatalogMenu() {
  static constexpr MenuItemDesign kItems[] = {
      {"导出为CSV(&E)…", &TMainForm::ExportCsvClick},
      {"从CSV导入(&I)…", &TMainForm::ImportCsvClick},
      {kRestoreMenuCaption, &TMainForm::mnuRestoreBackupClick},
      {kCheckMenuCaption, &TMainForm::mnuCheckCatalogClick},
  };
  return kItems;
}

std::span<const MenuItemDesign> GridMenu() {
  static constexpr MenuItemDesign kItems[] = {
      {"查找(&F)…", &TMainForm::FindBarShow},
      {kOpenBookFolderCaption, &TMainForm::mnuOpenBookFolderClick},
  };
  return kItems;
}

const ControlDesign* FindControl(std::span<const ControlDesign> design, std::string_view name) {
  // Unnamed labels have an empty name, so without this test an empty search would find the first
  // of them. It also ends the climb in SheetOf, since the top control's parent is empty.
  if (name.empty()) return nullptr;
  const auto found = std::ranges::find(design, name, &ControlDesign::name);
  // The pointer leads into the caller's array and is valid only as long as that is.
  return found == design.end() ? nullptr : &*found;
}

// An empty parent selects the controls on the window itself, for the form just pcMain. Passing the
// name of an unnamed control gives these too and not an empty list, so a caller walking down the
// tree must test for an empty name first, as LeastRoom does.
std::vector<const ControlDesign*> ChildrenOf(std::span<const ControlDesign> design,
                                             std::string_view parent) {
  std::vector<const ControlDesign*> children;
  for (const ControlDesign& control : design) {
    if (control.parent == parent) children.push_back(&control);
  }
  return children;
}

const ControlDesign* FindControl(std::string_view name) { return FindControl(kControls, name); }

std::vector<const ControlDesign*> ChildrenOf(std::string_view parent) {
  return ChildrenOf(kControls, parent);
}

// Starts at the parent, so a sheet does not count as standing on itself and gives an empty name.
// For edtFind it passes pnlFind and stops at tsDirEdit. Parents are looked up in the form's table,
// not in a dialog's.
std::string_view SheetOf(const ControlDesign& control) {
  for (const ControlDesign* parent = FindControl(control.parent); parent;
       parent = FindControl(parent->parent)) {
    if (parent->kind == kTabSheet) return parent->name;
  }
  return {};
}

// Hidden controls are included: edtFind is listed even while its bar is not shown.
std::vector<const ControlDesign*> TabOrderOf(std::string_view sheet) {
  std::vector<const ControlDesign*> order;
  for (const ControlDesign& control : kControls) {
    if (control.tabOrder >= 0 && SheetOf(control) == sheet) order.push_back(&control);
  }
  // The tab number decides, not the place in the table. Numbers must differ within a sheet, as
  // this sort is not stable and would leave the order of equal ones unspecified.
  std::ranges::sort(order, {}, &ControlDesign::tabOrder);
  return order;
}

}  // namespace shelvix::app
