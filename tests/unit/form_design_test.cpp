// The form design's own rules (every parent before its children, one tab
// order per tab sheet without gaps, the pages in the order of their tabs)
// and what the layout computes from it. That each window builds every
// control as the design has it, the windows' tests check.

#include "app/form_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/main_form.h"

namespace shelvix::app {
namespace {

using enum ControlKind;

TEST(FormDesign, TheTabSheetsAreThePagesInTheirOrder) {
  const std::vector<const ControlDesign*> sheets = ChildrenOf("pcMain");
  ASSERT_EQ(sheets.size(), static_cast<std::size_t>(Page::tsAbout) + 1);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    EXPECT_EQ(sheets[i]->kind, kTabSheet);
    EXPECT_EQ(sheets[i]->name, NameOf(static_cast<Page>(i)));
  }
}

TEST(FormDesign, TheFindBarStandsUnderTheGridHidden) {
  const ControlDesign* bar = FindControl(kFindBarName);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->parent, "tsDirEdit");
  EXPECT_EQ(bar->align, Align::kBottom);
  EXPECT_TRUE(bar->hidden);
  const std::vector<const ControlDesign*> sheet = ChildrenOf("tsDirEdit");
  EXPECT_EQ(sheet.back(), bar);
  const std::vector<const ControlDesign*> controls = ChildrenOf(kFindBarName);
  ASSERT_FALSE(controls.empty());
  EXPECT_EQ(controls[0]->caption, "查找：");
  for (const std::string_view name : {"edtFind", "lblFindCount", "btnFindClose"}) {
    ASSERT_TRUE(FindControl(name)) << name;
    EXPECT_EQ(FindControl(name)->parent, kFindBarName);
    EXPECT_FALSE(FindControl(name)->hidden);
  }
  EXPECT_EQ(FindControl("btnFindClose")->click, &TMainForm::btnFindCloseClick);
}

TEST(FormDesign, TheGridsMenuOpensTheFindBarWithItsKeyAndMenuItemsHaveAccessKeys) {
  ASSERT_FALSE(GridMenu().empty());
  EXPECT_EQ(GridMenu()[0].click, &TMainForm::FindBarShow);
  EXPECT_EQ(MenuText(GridMenu()[0]), "查找(&F)…\tCtrl+F");
  EXPECT_EQ(MenuText(CatalogMenu()[0]), "导出为CSV(&E)…");  // no key of its own
  for (const std::span<const MenuItemDesign> menu : {GridMenu(), CatalogMenu()}) {
    std::set<char> keys;
    for (const MenuItemDesign& item : menu) {
      const std::size_t amp = item.caption.find('&');
      ASSERT_NE(amp, std::string_view::npos) << item.caption;
      EXPECT_TRUE(keys.insert(item.caption[amp + 1]).second) << item.caption;
    }
  }
  const ShortcutDesign previous = {ShortcutKey::kF3, false, true, "tsDirEdit", nullptr};
  EXPECT_EQ(KeyName(previous), "Shift+F3");
}

TEST(FormDesign, EachLinkStandsRightBehindItsCaptionOnItsLine) {
  int links = 0;
  for (const ControlDesign& control : FormControls()) {
    if (control.kind != kLink) continue;
    ++links;
    SCOPED_TRACE(control.name);
    const std::vector<const ControlDesign*> siblings = ChildrenOf(control.parent);
    const auto caption = std::ranges::find_if(siblings, [&](const ControlDesign* c) {
      return c->kind == kLabel && c->place.top == control.place.top &&
             c->place.left + c->place.width == control.place.left;
    });
    EXPECT_NE(caption, siblings.end());
  }
  EXPECT_GT(links, 0);
}

TEST(FormDesign, NamesAreUniqueAndEachParentComesBeforeItsChildren) {
  std::set<std::string_view> seen = {""};
  for (const ControlDesign& control : FormControls()) {
    SCOPED_TRACE(control.name.empty() ? control.caption : control.name);
    EXPECT_TRUE(seen.contains(control.parent));
    if (control.kind == kTabSheet) {
      EXPECT_EQ(control.parent, "pcMain");
    }
    if (!control.name.empty()) {
      EXPECT_TRUE(seen.insert(control.name).second);
    }
    // Labels have no name but the one whose text the form sets.
    EXPECT_NE(control.name.empty(),
              control.kind != kLabel || control.name == NameOf(TextControl::lblFindCount));
    // What a click runs: buttons and links, all of them.
    EXPECT_EQ(control.click != nullptr, control.kind == kButton || control.kind == kLink);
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
    EXPECT_TRUE(control->kind == kEdit || control->kind == kMemo || control->kind == kLabel)
        << NameOf(text);
  }
  for (const CheckBox box : {CheckBox::cbxSSReader, CheckBox::cbxBookinfo, CheckBox::cbxBKList,
                             CheckBox::cbxKeepEdits}) {
    ASSERT_TRUE(FindControl(NameOf(box))) << NameOf(box);
    EXPECT_EQ(FindControl(NameOf(box))->kind, kCheckBox);
  }
  EXPECT_EQ(FindControl("nothing"), nullptr);
  EXPECT_EQ(FindControl(""), nullptr);
}

TEST(FormDesign, EachTabSheetHasOneTabOrderWithoutGaps) {
  std::map<std::string_view, std::vector<int>> orders;
  for (const ControlDesign& control : FormControls()) {
    if (control.tabOrder >= 0) orders[SheetOf(control)].push_back(control.tabOrder);
    // Every control a user types into or clicks can be reached by Tab.
    if (control.kind == kEdit || control.kind == kButton || control.kind == kCheckBox ||
        control.kind == kTreeView || control.kind == kGrid) {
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

}  // namespace
}  // namespace shelvix::app
