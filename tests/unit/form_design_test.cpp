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
    EXPECT_EQ(sheets[i]->kind, tabSheet);
    EXPECT_EQ(sheets[i]->name, NameOf(static_cast<Page>(i)));
  }
}

TEST(FormDesign, EachLinkStandsRightBehindItsCaptionOnItsLine) {
  int links = 0;
  for (const ControlDesign& control : FormControls()) {
    if (control.kind != link) continue;
    ++links;
    SCOPED_TRACE(control.name);
    const std::vector<const ControlDesign*> siblings = ChildrenOf(control.parent);
    const auto caption = std::ranges::find_if(siblings, [&](const ControlDesign* c) {
      return c->kind == label && c->place.top == control.place.top &&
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
    if (control.kind == tabSheet) {
      EXPECT_EQ(control.parent, "pcMain");
    }
    if (!control.name.empty()) {
      EXPECT_TRUE(seen.insert(control.name).second);
    }
    EXPECT_NE(control.name.empty(), control.kind != label);
    // What a click runs: buttons and links, all of them.
    EXPECT_EQ(control.click != nullptr, control.kind == button || control.kind == link);
    // Enter runs a command in the address field alone: it applies the address.
    EXPECT_EQ(control.enter,
              control.name == "edtAddr" ? &TMainForm::btnApplyAddressClick : nullptr);
  }
  for (const TextControl text :
       {TextControl::edtBook, TextControl::edtSSReader, TextControl::edtAddr, TextControl::memHelp,
        TextControl::memHistory}) {
    const ControlDesign* control = FindControl(NameOf(text));
    ASSERT_TRUE(control) << NameOf(text);
    EXPECT_TRUE(control->kind == edit || control->kind == memo) << NameOf(text);
  }
  for (const CheckBox box : {CheckBox::cbxSSReader, CheckBox::cbxBookinfo, CheckBox::cbxBKList,
                             CheckBox::cbxKeepEdits}) {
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
      {"tsDirEdit", {502 + 221, 29}},       // the warning on the tool bar; the tool bar
      {"tsHelp", {0, 0}},                   // a memo filling the tab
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
