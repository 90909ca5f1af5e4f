// "检查书目…" of the tree's catalog menu and "打开所在文件夹" of the grid,
// through the form with a fake view.

#include <gtest/gtest.h>

#include "app/form_design.h"
#include "app/main_form.h"
#include "formats/line_file.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix::app {
namespace {

using test::FakeFormView;
using test::TempDir;

// Holds a form whose tree is loaded and whose category 武侠 is chosen before a test body runs. The
// form comes last among the members because its constructor takes the view and its clock lambda
// advances the clock through this.
class MainFormCheckTest : public ::testing::Test {
 protected:
  MainFormCheckTest()
      : form(
            view, [] { return std::string(); },
            [this] { return clock += std::chrono::seconds(1); }) {
    // 甲's folder has pages 1 and 3 and its record says 2 pages, so the count agrees and only the
    // gap at page 2 gives it away.
    dir.Write("books/A/000001.pdg", "x");
    dir.Write("books/A/000003.pdg", "x");
    dir.Write("books/B/000001.pdg", "x");
    // 乙 has SS号 42 here but 0 in its catalog record, while 丙 has 42 in the record and no
    // bookinfo.dat. The check therefore has to draw on both sources to find the pair.
    dir.Write("books/B/bookinfo.dat", test::Gbk("书名=乙\r\n页数=1\r\nSS号=42\r\n"));
    dir.Write("books/C/000001.pdg", "x");
    dir.Write("local/liblist.dat", test::Gbk("小说|\\xs\\||||\r\n"));
    dir.Write("local/xs/bktree.dat", test::Gbk("武侠||wx.dat||||\r\n"));
    // books/D is never created, so the fourth record, 丁, points at a folder that does not exist.
    dir.Write("local/xs/wx.dat",
              test::Gbk("甲|" + (dir / "books/A") + "|2||0||\r\n乙|" + (dir / "books/B") +
                        "|1||0||\r\n丙|" + (dir / "books/C") + "|1||42||\r\n丁|" +
                        (dir / "books/D") + "|5||0||\r\n"));
    view.texts[TextControl::edtAddr] = dir / "local";
    form.btnApplyAddressClick();
    form.tvDirChange(1);  // 武侠
  }

  TempDir dir;
  FakeFormView view;
  StartProgress::Clock::time_point clock;
  TMainForm form;
};

TEST_F(MainFormCheckTest, TheCatalogMenuChecksTheBooksAndShowsThemGroupedByKind) {
  const auto menu = form.TreeMenu(1);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.back().caption, "检查书目(&C)…");
  EXPECT_EQ(menu.back().click, &TMainForm::mnuCheckCatalogClick);

  form.mnuCheckCatalogClick();
  // Four records but three books: 丁 has no folder to check. The four problems are one gap, two
  // sides of one duplicate and one lost folder.
  EXPECT_EQ(view.checkSummary, "检查了3本书，发现4个问题。");
  EXPECT_EQ(view.checkRows, (std::vector<std::string>{
                                "缺页（1）",
                                "    甲：缺2",
                                "重复（2）",
                                "    乙：SS号42相同：" + (dir / "books/C"),
                                "    丙：SS号42相同：" + (dir / "books/B"),
                                "书已不在（1）",
                                "    丁：文件夹不存在",
                            }));
  EXPECT_FALSE(view.progressShown);
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormCheckTest, ChoosingAProblemSelectsItsRowAndTheButtonsActOnIt) {
  view.chosenCsvFile = dir / "report.csv";
  view.whileCheckResultShown = [&](CheckResultEvents& events) {
    // Rows of the result count the headings too: 0 缺页, 1 甲, 2 重复, 3 乙, 4 丙, 5 书已不在, 6 丁. Row 4
    // therefore stands for record 2 of the grid.
    events.RowChosen(4);  // 丙, the third record
    EXPECT_EQ(view.currentRow, 2u);
    events.RowChosen(0);  // a heading: nothing
    EXPECT_EQ(view.currentRow, 2u);
    events.OpenFolderClick(4);
    events.OpenFolderClick(6);  // 丁, whose folder is gone
    events.OpenFolderClick(std::nullopt);
    events.ExportClick();
  };
  form.mnuCheckCatalogClick();
  EXPECT_EQ(view.openedFolders, (std::vector<std::string>{dir / "books/C"}));
  EXPECT_EQ(view.notices, (std::vector<std::string>{"文件夹“" + (dir / "books/D") + "”不存在！"}));
  ASSERT_EQ(view.csvDialogs.size(), 1u);
  EXPECT_EQ(view.csvDialogs[0],
            (std::pair<std::string, std::string>{"导出检查报告", "武侠检查.csv"}));
  EXPECT_TRUE(
      test::ReadBytes(dir / "report.csv").starts_with("\xEF\xBB\xBF问题,书名,文件夹,详情\r\n"));

  // A report over the catalog is refused, in the error box, the dialog up.
  const std::string catalog = test::ReadBytes(dir / "local/xs/wx.dat");
  // This is the very catalog being checked, so writing the report there would destroy its records.
  view.chosenCsvFile = dir / "local/xs/wx.dat";
  view.whileCheckResultShown = [&](CheckResultEvents& events) {
    events.ExportClick();
    EXPECT_EQ(view.errors.size(), 1u);
  };
  form.mnuCheckCatalogClick();
  EXPECT_EQ(test::ReadBytes(dir / "local/xs/wx.dat"), catalog);
}

TEST_F(MainFormCheckTest, ACancelInTheProgressDialogShowsNoResult) {
  // The fixture's clock gains a second at each look, so the walk does report progress and the
  // cancel has a report to act on.
  view.cancelAtReport = 1;
  form.mnuCheckCatalogClick();
  EXPECT_FALSE(view.progressShown);
  EXPECT_TRUE(view.checkRows.empty());
  EXPECT_TRUE(view.checkSummary.empty());
}

TEST_F(MainFormCheckTest, TheGridMenuOpensTheFolderOfTheCurrentRowsBook) {
  EXPECT_EQ(GridMenu().back().caption, "打开所在文件夹(&O)");
  EXPECT_EQ(GridMenu().back().click, &TMainForm::mnuOpenBookFolderClick);
  view.currentRow = std::nullopt;
  form.mnuOpenBookFolderClick();  // no current row: nothing
  view.currentRow = 1;
  form.mnuOpenBookFolderClick();
  // Row 3 is 丁: its folder is gone, so a notice is added and the opened folders stay at the one
  // from row 1.
  view.currentRow = 3;
  form.mnuOpenBookFolderClick();
  EXPECT_EQ(view.openedFolders, (std::vector<std::string>{dir / "books/B"}));
  EXPECT_EQ(view.notices, (std::vector<std::string>{"文件夹“" + (dir / "books/D") + "”不存在！"}));
}

}  // namespace
}  // namespace shelvix::app
