// The form design: the window's controls as the windows build them, checked
// against the window's tables, and the description's own rules (every parent
// before its children, one tab order per tab sheet without gaps).

#include "app/form_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "app/form_texts.h"
#include "app/main_form.h"

namespace shelvix::app {
namespace {

struct Expected {
  const char* name;
  ControlKind kind;
  const char* caption;
  Place place;
  int tabOrder;
  ClickHandler click;
  bool checked;
};

void ExpectControls(std::string_view sheet, std::initializer_list<Expected> table) {
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.name);
    const ControlDesign* control = FindControl(expected.name);
    ASSERT_TRUE(control);
    EXPECT_EQ(SheetOf(*control), sheet);
    EXPECT_EQ(control->kind, expected.kind);
    EXPECT_EQ(control->caption, expected.caption);
    EXPECT_EQ(control->place.left, expected.place.left);
    EXPECT_EQ(control->place.top, expected.place.top);
    EXPECT_EQ(control->place.width, expected.place.width);
    EXPECT_EQ(control->place.height, expected.place.height);
    EXPECT_EQ(control->align, Align::none);
    EXPECT_EQ(control->tabOrder, expected.tabOrder);
    EXPECT_EQ(control->click, expected.click);
    EXPECT_EQ(control->checked, expected.checked);
  }
}

// The unnamed labels of a parent: caption and place.
std::map<std::string_view, std::vector<int>> LabelsOf(std::string_view parent) {
  std::map<std::string_view, std::vector<int>> labels;
  for (const ControlDesign* control : ChildrenOf(parent)) {
    if (control->kind == ControlKind::label && control->name.empty()) {
      labels[control->caption] = {control->place.left, control->place.top, control->place.width,
                                  control->place.height};
    }
  }
  return labels;
}

using enum ControlKind;

TEST(FormDesign, TheFirstTabHoldsTheFieldsAndOptionsOfTheStartCommand) {
  ExpectControls(
      "tsCatalog",
      {
          {"edtBook", edit, "", {68, 6, 241, 20}, 0, nullptr, false},
          {"btnBook", button, "浏览", {275, 8, 33, 17}, 1, &TMainForm::btnBookClick, false},
          {"Button2", button, "开始", {8, 56, 57, 22}, 2, &TMainForm::Button2Click, false},
          {"edtSSReader", edit, "", {68, 30, 241, 20}, 3, nullptr, false},
          {"btnSSReader",
           button,
           "浏览",
           {275, 32, 33, 17},
           4,
           &TMainForm::btnSSReaderClick,
           false},
          {"cbxSSReader", checkBox, "将书目加到阅读器", {320, 8, 121, 17}, 5, nullptr, true},
          {"cbxBookinfo", checkBox, "更新bookinfo.dat", {448, 8, 121, 17}, 6, nullptr, true},
          {"cbxBKList",
           checkBox,
           "将目录文件bklist.dat放在图书所在目录",
           {320, 24, 249, 17},
           7,
           nullptr,
           false},
          {"cbxKeepEdits", checkBox, "保留已编辑的书目信息", {320, 40, 249, 17}, 8, nullptr, false},
      });
  EXPECT_EQ(LabelsOf("tsCatalog"), (std::map<std::string_view, std::vector<int>>{
                                       {"图书目录：", {8, 8, 60, 12}},
                                       {"超星目录：", {8, 32, 60, 12}},
                                   }));
}

TEST(FormDesign, TheEditorTabHasItsToolBarAboveTheTreeAndTheGrid) {
  ExpectControls(
      "tsDirEdit",
      {
          {"edtAddr", edit, "E:\\_电子书籍\\local", {48, 2, 229, 20}, 0, nullptr, false},
          {"btnApplyAddress",
           button,
           "应用地址",
           {277, 2, 75, 20},
           1,
           &TMainForm::btnApplyAddressClick,
           false},
          {"btnSave", button, "保存修改", {352, 2, 75, 20}, 2, &TMainForm::btnSaveClick, false},
          {"btnCancel", button, "取消修改", {427, 2, 75, 20}, 3, &TMainForm::btnCancelClick, false},
      });
  EXPECT_EQ(LabelsOf("ToolBar1"), (std::map<std::string_view, std::vector<int>>{
                                      {"书目地址", {0, 2, 48, 20}},
                                      {"敬告：请编辑前先备份原书目", {502, 2, 221, 20}},
                                  }));
  const ControlDesign* warning = ChildrenOf("ToolBar1").back();
  EXPECT_EQ(warning->font.pixelHeight, 16);
  EXPECT_TRUE(warning->font.bold);

  const ControlDesign* toolBar = FindControl("ToolBar1");
  EXPECT_EQ(toolBar->align, Align::top);
  EXPECT_EQ(toolBar->place.height, 29);
  const ControlDesign* tree = FindControl("tvDir");
  EXPECT_EQ(tree->align, Align::left);
  EXPECT_EQ(tree->place.width, 161);
  EXPECT_EQ(kTreeIndent, 19);
  // The splitter between the tree and the grid, which fills the rest.
  const std::vector<const ControlDesign*> panes = ChildrenOf("Splitter1");
  ASSERT_EQ(panes.size(), 2u);
  EXPECT_EQ(panes[0], tree);
  EXPECT_EQ(panes[1]->name, "sgBooks");
  EXPECT_EQ(panes[1]->align, Align::client);
  EXPECT_EQ(FindControl("Splitter1")->align, Align::client);
  EXPECT_EQ(kGridDesign.columnWidths, (std::array<int, 6>{160, 149, 38, 64, 63, 80}));
  EXPECT_EQ(kGridDesign.rowHeight, 18);

  std::vector<std::string_view> order;
  for (const ControlDesign* control : TabOrderOf("tsDirEdit")) order.push_back(control->name);
  EXPECT_EQ(order,
            (std::vector<std::string_view>{"edtAddr", "btnApplyAddress", "btnSave", "btnCancel",
                                           "tvDir", "sgBooks", "edtFind", "btnFindClose"}));
}

TEST(FormDesign, TheFindBarStandsUnderTheGridHiddenAndTakesNoRoomThen) {
  const ControlDesign* bar = FindControl(kFindBarName);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->parent, "tsDirEdit");
  EXPECT_EQ(bar->align, Align::bottom);
  EXPECT_TRUE(bar->hidden);
  const std::vector<const ControlDesign*> sheet = ChildrenOf("tsDirEdit");
  EXPECT_EQ(sheet.back(), bar);
  EXPECT_EQ(LabelsOf(kFindBarName),
            (std::map<std::string_view, std::vector<int>>{{"查找：", {4, 6, 36, 12}}}));
  for (const std::string_view name : {"edtFind", "lblFindCount", "btnFindClose"}) {
    ASSERT_TRUE(FindControl(name)) << name;
    EXPECT_EQ(FindControl(name)->parent, kFindBarName);
    EXPECT_FALSE(FindControl(name)->hidden);
  }
  EXPECT_EQ(FindControl("btnFindClose")->click, &TMainForm::btnFindCloseClick);
}

TEST(FormDesign, TheWindowHasFiveTabsTheEditorsInFrontUntilShown) {
  EXPECT_EQ(kWindowDesign.caption, "Shelvix");
  EXPECT_EQ(kWindowDesign.width, 750);
  EXPECT_EQ(kWindowDesign.height, 550);
  EXPECT_EQ(kWindowDesign.fontFamily, "宋体");
  EXPECT_EQ(kWindowDesign.fontPixelHeight, 12);
  std::vector<std::pair<std::string_view, std::string_view>> tabs;
  for (const ControlDesign* sheet : ChildrenOf("pcMain")) {
    EXPECT_EQ(sheet->kind, tabSheet);
    tabs.emplace_back(sheet->name, sheet->caption);
  }
  EXPECT_EQ(tabs,
            (std::vector<std::pair<std::string_view, std::string_view>>{{"tsCatalog", "书目整理"},
                                                                        {"tsDirEdit", "书目编辑"},
                                                                        {"tsHelp", "帮助"},
                                                                        {"tsHistory", "修订历史"},
                                                                        {"tsAbout", "关于"}}));
  for (const Page page :
       {Page::tsCatalog, Page::tsDirEdit, Page::tsHelp, Page::tsHistory, Page::tsAbout}) {
    EXPECT_EQ(NameOf(page), tabs[static_cast<std::size_t>(page)].first);
  }
  EXPECT_EQ(kDesignTimePage, Page::tsDirEdit);
  for (const char* memo : {"memHelp", "memHistory"}) {
    EXPECT_EQ(FindControl(memo)->kind, ControlKind::memo);
    EXPECT_EQ(FindControl(memo)->align, Align::client);
  }
  EXPECT_TRUE(FindControl("memHelp")->verticalScrollBar);
}

TEST(FormDesign, TheAboutPageShowsNameVersionAndTheTwoLinks) {
  const std::vector<const ControlDesign*> about = ChildrenOf("tsAbout");
  ASSERT_FALSE(about.empty());
  EXPECT_EQ(about[0]->caption, "Shelvix");
  EXPECT_EQ(about[0]->font.pixelHeight, 21);
  EXPECT_TRUE(about[0]->font.bold);
  EXPECT_EQ(about[1]->caption, "版本： 1.3");
  // Each link right behind its caption, on its line.
  for (const auto& [caption, name, address, click] :
       {std::tuple{"主页：", "Label6", kHomePage, &TMainForm::Label6Click},
        std::tuple{"EMail：", "Label2", kReportAddress, &TMainForm::Label2Click}}) {
    SCOPED_TRACE(name);
    const ControlDesign* link = FindControl(name);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, ControlKind::link);
    EXPECT_EQ(link->caption, address);
    EXPECT_EQ(link->click, click);
    const auto captionLabel = std::ranges::find(about, std::string_view(caption),
                                                [](const ControlDesign* c) { return c->caption; });
    ASSERT_NE(captionLabel, about.end());
    EXPECT_EQ(link->place.top, (*captionLabel)->place.top);
    EXPECT_EQ(link->place.left, (*captionLabel)->place.left + (*captionLabel)->place.width);
  }
}

TEST(FormDesign, NamesAreUniqueAndEachParentComesBeforeItsChildren) {
  std::set<std::string_view> seen = {""};
  for (const ControlDesign& control : FormControls()) {
    SCOPED_TRACE(control.name.empty() ? control.caption : control.name);
    EXPECT_TRUE(seen.contains(control.parent));
    if (control.kind == tabSheet) {
      EXPECT_EQ(control.parent, "pcMain");
    }
    if (!control.name.empty()) {
      EXPECT_TRUE(seen.insert(control.name).second);
    }
    // Labels have no name but the one whose text the form sets.
    EXPECT_NE(control.name.empty(),
              control.kind != label || control.name == NameOf(TextControl::lblFindCount));
    // What a click runs: buttons and links, all of them.
    EXPECT_EQ(control.click != nullptr, control.kind == button || control.kind == link);
    // Enter runs a command in two fields: the address field applies the
    // address, the find field goes to the first row found.
    EXPECT_EQ(control.enter, control.name == "edtAddr"   ? &TMainForm::btnApplyAddressClick
                             : control.name == "edtFind" ? &TMainForm::edtFindEnter
                                                         : nullptr);
  }
  for (const TextControl text :
       {TextControl::edtBook, TextControl::edtSSReader, TextControl::edtAddr, TextControl::memHelp,
        TextControl::memHistory, TextControl::edtFind, TextControl::lblFindCount}) {
    const ControlDesign* control = FindControl(NameOf(text));
    ASSERT_TRUE(control) << NameOf(text);
    EXPECT_TRUE(control->kind == edit || control->kind == memo || control->kind == label)
        << NameOf(text);
  }
  for (const CheckBox box : {CheckBox::cbxSSReader, CheckBox::cbxBookinfo, CheckBox::cbxBKList}) {
    ASSERT_TRUE(FindControl(NameOf(box))) << NameOf(box);
    EXPECT_EQ(FindControl(NameOf(box))->kind, checkBox);
  }
  EXPECT_EQ(FindControl("nothing"), nullptr);
  EXPECT_EQ(FindControl(""), nullptr);
}

TEST(FormDesign, EachTabSheetHasOneTabOrderWithoutGaps) {
  std::map<std::string_view, std::vector<int>> orders;
  for (const ControlDesign& control : FormControls()) {
    if (control.tabOrder >= 0) orders[SheetOf(control)].push_back(control.tabOrder);
    // Every control a user types into or clicks can be reached by Tab.
    if (control.kind == edit || control.kind == button || control.kind == checkBox ||
        control.kind == treeView || control.kind == grid) {
      EXPECT_GE(control.tabOrder, 0) << control.name;
    }
  }
  EXPECT_EQ(orders.size(), 2u);
  for (auto& [sheet, order] : orders) {
    std::ranges::sort(order);
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(order[i], static_cast<int>(i)) << sheet;
    }
    EXPECT_EQ(TabOrderOf(sheet).size(), order.size()) << sheet;
  }
}

TEST(FormDesign, APathFieldsTextKeepsClearOfTheButtonOverItsRightEnd) {
  const struct {
    const char* edit;
    int covered;
  } cases[] = {
      {"edtBook", 68 + 241 - 275},      // "浏览" at 275 over a field ending at 309
      {"edtSSReader", 68 + 241 - 275},  // the same, one line below
      {"edtAddr", 0},                   // "应用地址" starts where the field ends
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoveredRightEnd(*FindControl(c.edit)), c.covered) << c.edit;
  }
}

TEST(FormDesign, ASheetsMinimumSizeReachesItsRightAndBottomMostControls) {
  const struct {
    const char* sheet;
    Size size;
  } cases[] = {
      {"tsCatalog", {320 + 249, 56 + 22}},  // cbxBKList's right end, Button2's bottom
      // The warning on the tool bar; the tool bar; the find bar, hidden, not.
      {"tsDirEdit", {502 + 221, 29}},
      {"tsHelp", {0, 0}},  // a memo filling the tab
      {"tsHistory", {0, 0}},
      {"tsAbout", {40 + 600, 176 + 16}},  // the terms of use; the e-mail caption
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const Size size = MinimumSheetSize(c.sheet);
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
  }
}

}  // namespace
}  // namespace shelvix::app
