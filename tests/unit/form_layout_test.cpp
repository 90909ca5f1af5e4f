// The window's layout without a toolkit: controls along the edges and the
// one filling the rest for a room, the design's places at other dpis, what
// the controls over an edit cover of it, and the least room of each tab.

#include "app/form_layout.h"

#include <gtest/gtest.h>

#include "app/dialog_design.h"

namespace shelvix::app {

void PrintTo(const Rect& rect, std::ostream* out) {
  *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

namespace {

const ControlLayout& Of(const std::vector<ControlLayout>& children, std::string_view name) {
  for (const ControlLayout& child : children) {
    if (child.control->name == name) return child;
  }
  throw std::invalid_argument(std::string(name));
}

TEST(FormLayout, ScalingRoundsToTheNearestPixelAndKeepsEdgesThatMeet) {
  const struct {
    int pixels;
    int dpi;
    int scaled;
  } cases[] = {{75, 96, 75}, {75, 144, 113}, {427, 144, 641}, {502, 144, 753},
               {1, 120, 1},  {2, 120, 3},    {0, 192, 0},     {-3, 144, -5}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleToDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
  }
  // "取消修改" ends where the warning begins; scaled by its width it would
  // reach one pixel under it at 144 dpi (641 + 113 = 754).
  const Rect cancel = ScaledPlace({427, 2, 75, 20}, 144);
  const Rect warning = ScaledPlace({502, 2, 221, 20}, 144);
  EXPECT_EQ(cancel, (Rect{641, 3, 753, 33}));
  EXPECT_EQ(cancel.right, warning.left);
}

TEST(FormLayout, TheEditorTabStacksItsToolBarAboveTheSplitterThatFillsTheRest) {
  const auto sheet = LayOutChildren(FormControls(), "tsDirEdit", {700, 400}, kDesignDpi);
  ASSERT_EQ(sheet.size(), 3u);  // and the find bar, hidden
  EXPECT_EQ(Of(sheet, "ToolBar1").place, (Rect{0, 0, 700, 29}));
  EXPECT_EQ(Of(sheet, "Splitter1").place, (Rect{0, 29, 700, 400}));
  // The left pane as wide as dragged, the bar right of it, the grid the rest.
  const auto panes = LayOutChildren(FormControls(), "Splitter1", {700, 371}, kDesignDpi, {200, 3});
  EXPECT_EQ(Of(panes, "tvDir").place, (Rect{0, 0, 200, 371}));
  EXPECT_EQ(Of(panes, "sgBooks").place, (Rect{203, 0, 700, 371}));
  // At 144 dpi, and a pane dragged wider than the room.
  const auto wide = LayOutChildren(FormControls(), "Splitter1", {300, 100}, 144, {400, 3});
  EXPECT_EQ(Of(wide, "tvDir").place, (Rect{0, 0, 300, 100}));
  EXPECT_EQ(Of(wide, "sgBooks").place, (Rect{300, 0, 300, 100}));
  // A room lower than the tool bar: the tool bar is cut, the rest is empty.
  const auto low = LayOutChildren(FormControls(), "tsDirEdit", {700, 20}, kDesignDpi);
  EXPECT_EQ(Of(low, "ToolBar1").place, (Rect{0, 0, 700, 20}));
  EXPECT_EQ(Of(low, "Splitter1").place, (Rect{0, 20, 700, 20}));
}

TEST(FormLayout, TheFindBarTakesItsRoomUnderTheSplitterOnlyWhileShown) {
  // As the design has it, not shown: over the splitter's foot, ready.
  const auto hidden = LayOutChildren(FormControls(), "tsDirEdit", {700, 400}, kDesignDpi);
  EXPECT_EQ(Of(hidden, "Splitter1").place, (Rect{0, 29, 700, 400}));
  EXPECT_EQ(Of(hidden, kFindBarName).place, (Rect{0, 376, 700, 400}));
  const ShownControl all = [](const ControlDesign&) { return true; };
  const auto shown = LayOutChildren(FormControls(), "tsDirEdit", {700, 400}, kDesignDpi, {}, all);
  EXPECT_EQ(Of(shown, "ToolBar1").place, (Rect{0, 0, 700, 29}));
  EXPECT_EQ(Of(shown, "Splitter1").place, (Rect{0, 29, 700, 376}));
  EXPECT_EQ(Of(shown, kFindBarName).place, (Rect{0, 376, 700, 400}));
  EXPECT_EQ(
      Of(LayOutChildren(FormControls(), "tsDirEdit", {700, 400}, 144, {}, all), kFindBarName).place,
      (Rect{0, 364, 700, 400}));
  // Lower than both bars: the tool bar first, the find bar gets what is left.
  const auto low = LayOutChildren(FormControls(), "tsDirEdit", {700, 40}, kDesignDpi, {}, all);
  EXPECT_EQ(Of(low, kFindBarName).place, (Rect{0, 29, 700, 40}));
  EXPECT_EQ(Of(low, "Splitter1").place, (Rect{0, 29, 700, 29}));
  // Shown, it needs its height and the width of its controls.
  const Size least = LeastRoom(FormControls(), "tsDirEdit", kDesignDpi, {}, all);
  EXPECT_EQ(least.height, 29 + 24);
  EXPECT_EQ(least.width, 502 + 221);
  EXPECT_EQ(LeastRoom(FormControls(), kFindBarName, kDesignDpi).width,
            460 + 20);  // the close button
}

TEST(FormLayout, APathFieldLeavesTheRoomOfTheButtonOverItsRightEnd) {
  const struct {
    const char* sheet;
    const char* edit;
    int dpi;
    std::vector<Rect> covered;  // in the edit's own coordinates
    int rightMargin;
  } cases[] = {
      // "浏览" at 275..308 × 8..25 over a field at 68..309 × 6..26.
      {"tsCatalog", "edtBook", 96, {{207, 2, 240, 19}}, 241 - 207},
      {"tsCatalog", "edtSSReader", 96, {{207, 2, 240, 19}}, 241 - 207},
      {"tsCatalog", "edtBook", 144, {{311, 3, 360, 29}}, 362 - 311},
      // "应用地址" starts where the field ends.
      {"ToolBar1", "edtAddr", 96, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " at " + std::to_string(c.dpi));
    const std::vector<ControlLayout> children =
        LayOutChildren(FormControls(), c.sheet, {700, 400}, c.dpi);
    const ControlLayout& edit = Of(children, c.edit);
    EXPECT_EQ(edit.covered, c.covered);
    EXPECT_EQ(edit.rightMargin, c.rightMargin);
  }
  // The buttons stand above: nothing covers them.
  EXPECT_TRUE(
      Of(LayOutChildren(FormControls(), "tsCatalog", {700, 400}, 96), "btnBook").covered.empty());
  EXPECT_TRUE(
      Of(LayOutChildren(FormControls(), "ToolBar1", {700, 29}, 144), "btnCancel").covered.empty());
}

TEST(FormLayout, ASheetsLeastRoomReachesItsRightAndBottomMostControls) {
  const struct {
    const char* sheet;
    int dpi;
    Size size;
  } cases[] = {
      {"tsCatalog", 96, {320 + 249, 56 + 22}},  // cbxBKList's right end, Button2's bottom
      {"tsDirEdit", 96, {502 + 221, 29}},       // the warning on the tool bar; the tool bar
      {"tsDirEdit", 144, {1085, 44}},           // 723 and 29 at 144 dpi, rounded
      {"tsHelp", 96, {0, 0}},                   // a memo filling the tab
      {"tsHistory", 96, {0, 0}},
      {"tsAbout", 96, {40 + 600, 176 + 16}},  // the terms of use; the e-mail caption
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + " at " + std::to_string(c.dpi));
    const Size size = LeastRoom(FormControls(), c.sheet, c.dpi);
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
  }
  // A filling control's own least room, as a toolkit knows it, comes below
  // the tool bar and right of nothing.
  const Size editor = LeastRoom(FormControls(), "tsDirEdit", 96, [](const ControlDesign&) {
    return Size{800, 100};
  });
  EXPECT_EQ(editor.width, 800);
  EXPECT_EQ(editor.height, 29 + 100);
  // The tree along the left edge keeps its width in the splitter.
  EXPECT_EQ(LeastRoom(FormControls(), "Splitter1", 96).width, 161);
}

TEST(FormLayout, ASmallDesignOfItsOwnIsLaidOutWithoutTheForms) {
  // A title along the top, a button row along the bottom described before
  // the list that fills the rest, and an edit with a button over its end.
  static constexpr ControlDesign kDesign[] = {
      {.name = "lblTitle",
       .kind = ControlKind::kLabel,
       .place = {0, 0, 0, 20},
       .align = Align::kTop},
      {.name = "pnlButtons",
       .kind = ControlKind::kToolBar,
       .place = {0, 0, 0, 30},
       .align = Align::kBottom},
      {.name = "tvItems", .kind = ControlKind::kTreeView, .align = Align::kClient},
      {.name = "edtName",
       .kind = ControlKind::kEdit,
       .parent = "pnlButtons",
       .place = {8, 4, 100, 22}},
      {.name = "btnPick",
       .kind = ControlKind::kButton,
       .parent = "pnlButtons",
       .place = {88, 4, 20, 22}},
  };
  const auto window = LayOutChildren(kDesign, {}, {200, 100}, kDesignDpi);
  ASSERT_EQ(window.size(), 3u);
  EXPECT_EQ(Of(window, "lblTitle").place, (Rect{0, 0, 200, 20}));
  EXPECT_EQ(Of(window, "tvItems").place, (Rect{0, 20, 200, 70}));
  EXPECT_EQ(Of(window, "pnlButtons").place, (Rect{0, 70, 200, 100}));
  const auto large = LayOutChildren(kDesign, {}, {200, 100}, 144);
  EXPECT_EQ(Of(large, "lblTitle").place, (Rect{0, 0, 200, 30}));
  EXPECT_EQ(Of(large, "tvItems").place, (Rect{0, 30, 200, 55}));
  EXPECT_EQ(Of(large, "pnlButtons").place, (Rect{0, 55, 200, 100}));
  // The button row's controls: the edit leaves the button its room.
  const auto row = LayOutChildren(kDesign, "pnlButtons", {200, 30}, kDesignDpi);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(Of(row, "edtName").place, (Rect{8, 4, 108, 26}));
  EXPECT_EQ(Of(row, "edtName").covered, (std::vector<Rect>{{80, 0, 100, 22}}));
  EXPECT_EQ(Of(row, "edtName").rightMargin, 20);
  EXPECT_EQ(Of(row, "btnPick").place, (Rect{88, 4, 108, 26}));
  // Both bars whole, the list with no room of its own; the row as wide as
  // its edit reaches.
  const Size least = LeastRoom(kDesign, {}, kDesignDpi);
  EXPECT_EQ(least.height, 20 + 30);
  EXPECT_EQ(least.width, 108);
  // A hidden title gives its room to the list.
  const auto untitled = LayOutChildren(kDesign, {}, {200, 100}, kDesignDpi, {},
                                       [](const ControlDesign& c) { return c.name != "lblTitle"; });
  EXPECT_EQ(Of(untitled, "tvItems").place, (Rect{0, 0, 200, 70}));
}

TEST(FormLayout, TheRestoreDialogsListHasItsButtonsUnderItsRightEndAtAnyDpi) {
  const std::span<const ControlDesign> design = RestoreDialogControls();
  const Size room = DialogRoom(design);
  EXPECT_EQ(room.width, kDialogMargin + kRestoreDialogDesign.width + kDialogMargin);
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const int margin = ScaleToDpi(kDialogMargin, dpi);
    const Size scaled = {ScaleToDpi(room.width, dpi), ScaleToDpi(room.height, dpi)};
    const auto window = LayOutChildren(design, {}, scaled, dpi);
    ASSERT_EQ(window.size(), 3u);
    const Rect list = Of(window, kBackupListName).place;
    const Rect restore = Of(window, kRestoreButtonName).place;
    const Rect cancel = Of(window, kRestoreCancelName).place;
    EXPECT_EQ(list, (Rect{margin, margin, scaled.width - margin, list.bottom}));
    EXPECT_EQ(list.Height(), ScaleToDpi(kRestoreDialogDesign.height, dpi));
    EXPECT_EQ(cancel.right, list.right);
    EXPECT_EQ(cancel.bottom, scaled.height - margin);
    EXPECT_EQ(restore.top, list.bottom + margin);
    EXPECT_EQ(restore.top, cancel.top);
    EXPECT_LT(restore.right, cancel.left);
    for (const ControlLayout& child : window) EXPECT_TRUE(child.covered.empty());
  }
}

TEST(FormLayout, TheCheckDialogsListIsUnderItsSummaryWithItsButtonsUnderItsRightEndAtAnyDpi) {
  const std::span<const ControlDesign> design = CheckDialogControls();
  const Size room = DialogRoom(design);
  EXPECT_EQ(room.width, kDialogMargin + kCheckDialogDesign.width + kDialogMargin);
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const int margin = ScaleToDpi(kDialogMargin, dpi);
    const Size scaled = {ScaleToDpi(room.width, dpi), ScaleToDpi(room.height, dpi)};
    const auto window = LayOutChildren(design, {}, scaled, dpi);
    ASSERT_EQ(window.size(), 5u);
    const Rect summary = Of(window, kCheckSummaryName).place;
    const Rect list = Of(window, kCheckListName).place;
    const Rect exportCsv = Of(window, kCheckExportName).place;
    const Rect openFolder = Of(window, kCheckOpenFolderName).place;
    const Rect close = Of(window, kCheckCloseName).place;
    EXPECT_EQ(summary, (Rect{margin, margin, scaled.width - margin, summary.bottom}));
    EXPECT_EQ(list, (Rect{margin, summary.bottom + margin, scaled.width - margin, list.bottom}));
    EXPECT_EQ(list.Height(), ScaleToDpi(kCheckDialogDesign.height, dpi));
    EXPECT_EQ(close.right, list.right);
    EXPECT_EQ(close.bottom, scaled.height - margin);
    for (const Rect& button : {exportCsv, openFolder}) {
      EXPECT_EQ(button.top, close.top);
      EXPECT_EQ(button.bottom, close.bottom);
    }
    EXPECT_EQ(close.top, list.bottom + margin);
    EXPECT_GE(exportCsv.left, margin);
    EXPECT_LT(exportCsv.right, openFolder.left);
    EXPECT_LT(openFolder.right, close.left);
    for (const ControlLayout& child : window) EXPECT_TRUE(child.covered.empty());
  }
}

}  // namespace
}  // namespace shelvix::app
