// The find bar, the sort by a column and the CSV commands of the tree's
// context menu, through TMainForm and a fake view.

#include <gtest/gtest.h>

#include "app/form_design.h"
#include "app/form_texts.h"
#include "app/main_form.h"
#include "formats/line_file.h"
#include "support/environment.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix::app {
namespace {

using test::FakeFormView;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

// Drives the form's find bar, column sort and CSV commands through a recording view, with the
// catalog files in a temporary folder. The fixture writes one library with two categories, applies
// its address and opens the first category, so a test begins with this catalog in the grid. A test
// puts text into a control, calls the handler the window would call, and reads back what the form
// handed the view. The view's rows are the filtered and sorted ones, while form.GridRows() stays
// in file order, which is also the order a save writes.
constexpr std::string_view kCatalog =
    "Python编程|Z:\\b\\Python|300|Guido|12345678|2003|\r\n"
    "中国通史|Z:\\b\\TongShi|1200||0||\r\n"
    "史记|Z:\\b\\史记|9|司马迁|987||\r\n"
    "汉书|Z:\\b\\汉书|45|班固|0|0082|\r\n";

class MainFormFindTest : public ::testing::Test {
 protected:
  // The files must be there before the address is applied, because the tree is built from them at
  // that moment. Library 史书 becomes node 0 and its categories 正史 and 其他 become nodes 1 and 2, so
  // Choose(1) opens zs.dat.
  MainFormFindTest() : form(view, [] { return std::string(); }) {
    dir.Write("local/liblist.dat", Gbk("史书|\\ss\\||||\r\n"));
    dir.Write("local/ss/bktree.dat", Gbk("正史||zs.dat||||\r\n其他||qt.dat||||\r\n"));
    catalog = dir.Write("local/ss/zs.dat", Gbk(kCatalog));
    dir.Write("local/ss/qt.dat",
              Gbk("史通|Z:\\b\\史通|20|刘知几|0||\r\n战国策|Z:\\b\\zgc|30||||\r\n"));
    view.texts[TextControl::edtAddr] = dir / "local";
    form.btnApplyAddressClick();
    Choose(1);
  }

  void Choose(editor::TreeNode node) { form.tvDirChange(node); }
  void Find(const std::string& text) {
    view.texts[TextControl::edtFind] = text;
    form.edtFindChange();
  }
  // The 书名 of the rows the grid shows.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const CatalogRecord& row : *view.gridRows)
      titles.push_back(row.Field(CatalogField::bookName));
    return titles;
  }
  std::string Count() const { return view.Text(TextControl::lblFindCount); }

  TempDir dir;
  std::string catalog;
  // Declared before form, which is constructed with a reference to it.
  FakeFormView view;
  TMainForm form;
};

TEST_F(MainFormFindTest, TheBarIsHiddenUntilCtrlFAndEscShowsEveryRowAgain) {
  EXPECT_FALSE(view.findBarShown);
  EXPECT_TRUE(FindControl(kFindBarName)->hidden);
  EXPECT_EQ(Count(), "显示 4 / 4 本");
  form.FindBarShow();
  EXPECT_TRUE(view.findBarShown);
  EXPECT_TRUE(form.FindBarShown());
  Find("史");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"中国通史", "史记"}));
  EXPECT_EQ(Count(), "显示 2 / 4 本");
  form.btnFindCloseClick();
  EXPECT_FALSE(view.findBarShown);
  EXPECT_EQ(view.Text(TextControl::edtFind), "");
  EXPECT_EQ(Titles().size(), 4u);
  EXPECT_EQ(Count(), "显示 4 / 4 本");
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormFindTest, TypingFiltersByTheMatchRules) {
  struct Case {
    std::string text;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"python", {"Python编程"}},
      {"tongshi", {"中国通史"}},
      {"史 司马", {"史记"}},
      {"作者:班", {"汉书"}},
      {"作者:", {"中国通史"}},
      {"SS号:", {"中国通史", "汉书"}},
      {"日期:", {"中国通史", "史记"}},
      {"日期:008", {"汉书"}},
      {"没有", {}},
      // The text of a column may stand behind blanks; a column word alone
      // stays one at the end and before another.
      {"作者: 班", {"汉书"}},
      {"作者：\u3000班", {"汉书"}},
      {"作者:  司马 史", {"史记"}},
      {"作者: ", {"中国通史"}},
      {"作者: SS号:", {"中国通史"}},
  };
  form.FindBarShow();
  for (const Case& c : cases) {
    Find(c.text);
    EXPECT_EQ(Titles(), c.titles) << c.text;
    EXPECT_EQ(Count(), "显示 " + std::to_string(c.titles.size()) + " / 4 本") << c.text;
  }
}

TEST_F(MainFormFindTest, TitleClicksSortAscendingDescendingThenInFileOrder) {
  struct Case {
    std::size_t column;
    std::vector<std::string> titles;
    std::optional<std::size_t> sortColumn;
    bool descending;
  };
  // Pages compare as numbers, 9, 45, 300, 1200, where text order would put 1200 first. Equal keys
  // keep file order: 中国通史 and 汉书 both have SS号 0, and the two books without a date come before
  // 0082 and 2003.
  const Case cases[] = {
      {2, {"史记", "汉书", "Python编程", "中国通史"}, 2, false},
      {2, {"中国通史", "Python编程", "汉书", "史记"}, 2, true},
      {2, {"Python编程", "中国通史", "史记", "汉书"}, std::nullopt, false},
      {4, {"中国通史", "汉书", "史记", "Python编程"}, 4, false},
      // Another column starts ascending.
      {5, {"中国通史", "史记", "汉书", "Python编程"}, 5, false},
  };
  for (const Case& c : cases) {
    form.sgBooksTitleClick(c.column);
    EXPECT_EQ(Titles(), c.titles) << c.column;
    EXPECT_EQ(view.sortColumn, c.sortColumn);
    EXPECT_EQ(view.sortDescending, c.descending);
  }
}

TEST_F(MainFormFindTest, AnEditInAFilteredOrSortedGridGoesToItsRecordAndTheSaveKeepsFileOrder) {
  form.FindBarShow();
  Find("作者:");  // 中国通史 alone
  form.CellEdited(0, 3, "吕思勉");
  // The row stays, though it no longer matches, until the user filters again.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"中国通史"}));
  EXPECT_EQ(view.shownRecords, (std::vector<std::size_t>{1}));
  EXPECT_EQ(form.GridRows()[1].Field(CatalogField::author), "吕思勉");
  form.btnFindCloseClick();
  form.sgBooksTitleClick(2);
  form.sgBooksTitleClick(2);  // 页数 descending: 中国通史 Python编程 汉书 史记
  form.CellEdited(3, 5, "前91");
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(catalog), Gbk("Python编程|Z:\\b\\Python|300|Guido|12345678|2003|\r\n"
                                    "中国通史|Z:\\b\\TongShi|1200|吕思勉|0||\r\n"
                                    "史记|Z:\\b\\史记|9|司马迁|987|前91|\r\n"
                                    "汉书|Z:\\b\\汉书|45|班固|0|0082|\r\n"));
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormFindTest, ASaveWritesHiddenRowsTooByteForByteWithoutEdits) {
  form.FindBarShow();
  Find("史记");
  form.sgBooksTitleClick(0);
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(catalog), Gbk(kCatalog));
}

TEST_F(MainFormFindTest, AnotherCategoryAndCancelKeepTheFilterAndTheOrder) {
  form.FindBarShow();
  Find("史");
  form.sgBooksTitleClick(2);
  form.CellEdited(0, 0, "史记改");  // 史记, 9 pages, shown first
  form.btnCancelClick();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"史记", "中国通史"}));
  // Category 其他 holds 史通 and 战国策. The filter "史" is still in force and leaves one of the two.
  Choose(2);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"史通"}));
  EXPECT_EQ(Count(), "显示 1 / 2 本");
  EXPECT_EQ(view.sortColumn, std::optional<std::size_t>(2));
}

TEST_F(MainFormFindTest, EnterAndF3StepThroughTheShownRows) {
  form.FindBarShow();
  Find("史");  // two rows
  struct Step {
    void (TMainForm::*command)();
    std::optional<std::size_t> row;
  };
  // With two rows shown, stepping wraps at both ends: next from row 1 gives row 0, previous from
  // row 0 gives row 1.
  const Step steps[] = {
      {&TMainForm::edtFindEnter, 0}, {&TMainForm::FindNext, 1},     {&TMainForm::FindNext, 0},
      {&TMainForm::FindPrevious, 1}, {&TMainForm::FindPrevious, 0},
  };
  for (const Step& step : steps) {
    (form.*step.command)();
    EXPECT_EQ(view.currentRow, step.row);
  }
  Find("没有");
  // The steps above left a current row, so it is cleared to show that stepping through no rows
  // sets none.
  view.currentRow.reset();
  form.edtFindEnter();
  form.FindNext();
  EXPECT_EQ(view.currentRow, std::nullopt);
}

TEST_F(MainFormFindTest, TheContextMenuOfACatalogExportsAndImportsCsv) {
  EXPECT_TRUE(form.TreeMenu(0).empty());  // a library
  const std::span<const MenuItemDesign> menu = form.TreeMenu(1);
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[0].caption, "导出为CSV(&E)…");
  EXPECT_EQ(menu[1].caption, "从CSV导入(&I)…");
  EXPECT_EQ(menu[2].caption, kRestoreMenuCaption);
  EXPECT_EQ(menu[3].caption, kCheckMenuCaption);

  view.chosenCsvFile = dir / "正史.csv";
  form.CellEdited(0, 3, "Guido van Rossum");
  (form.*menu[0].click)();
  EXPECT_EQ(view.csvDialogs.back(), (std::pair<std::string, std::string>{"导出为CSV", "正史.csv"}));
  const std::string csv = ReadBytes(dir / "正史.csv");
  EXPECT_NE(csv.find("Guido van Rossum"), std::string::npos);

  dir.Write("edited.csv", "地址,作者\r\nz:\\b\\tongshi,吕思勉\r\nZ:\\x,无\r\n");
  view.chosenCsvFile = dir / "edited.csv";
  (form.*menu[1].click)();
  EXPECT_EQ(view.csvDialogs.back(), (std::pair<std::string, std::string>{"从CSV导入", ""}));
  EXPECT_EQ((*view.gridRows)[1].Field(CatalogField::author), "吕思勉");
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(
      view.notices[0],
      "导入完成：1本书目有改动，保存修改后写入书目。\n1行的地址没有对应的书目：\n第3行 Z:\\x");
  // Saved like an edit: only by "保存修改".
  EXPECT_EQ(ReadBytes(catalog), Gbk(kCatalog));
  form.btnSaveClick();
  EXPECT_NE(ReadBytes(catalog).find(Gbk("|吕思勉|")), std::string::npos);

  view.chosenCsvFile.clear();  // cancelled
  (form.*menu[1].click)();
  EXPECT_EQ(view.notices.size(), 1u);
  EXPECT_TRUE(view.errors.empty());
}

// The window's export goes over no catalog, and its grid reads no CSV file
// as one, which 保存修改 would then write back as garbled records.
TEST_F(MainFormFindTest, ExportGoesOverNoCatalogAndTheGridReadsNoCsvFileAsOne) {
  const std::string other = dir / "local/ss/qt.dat";
  const std::string otherBytes = ReadBytes(other);
  for (const std::string& target : {catalog, other}) {
    view.chosenCsvFile = target;
    form.ExportCsvClick();
  }
  ASSERT_EQ(view.errors.size(), 2u);
  EXPECT_EQ(view.errors[0], "“" + catalog + "”就是要导出的书目，不能把CSV写在它上面.");
  EXPECT_EQ(view.errors[1], "“" + other + "”已经存在，不是导出的CSV文件，不能把CSV写在它上面.");
  EXPECT_EQ(ReadBytes(catalog), Gbk(kCatalog));
  EXPECT_EQ(ReadBytes(other), otherBytes);

  view.chosenCsvFile = dir / "正史.csv";
  form.ExportCsvClick();
  dir.Write("local/ss/qt.dat", ReadBytes(dir / "正史.csv"));
  const CatalogRecords shown = *view.gridRows;
  Choose(2);
  ASSERT_EQ(view.errors.size(), 3u);
  EXPECT_EQ(view.errors[2], "“" + other + "”是导出的CSV文件，不是书目.");
  EXPECT_EQ(*view.gridRows, shown);
}

// 页数 is the folder's count: a spreadsheet's other value is not taken
// back, which the notice says, and with nothing changed it asks for no save.
TEST_F(MainFormFindTest, AnImportThatDiffersOnlyIn页数ChangesNothingAndSaysWhy) {
  const CatalogRecords before = form.GridRows();
  dir.Write("pages.csv",
            "书名,地址,页数\r\n中国通史,Z:\\b\\TongShi,1300\r\n史记,Z:\\b\\史记,10\r\n"
            "汉书,Z:\\b\\汉书,45\r\n");
  view.chosenCsvFile = dir / "pages.csv";
  form.ImportCsvClick();
  EXPECT_EQ(form.GridRows(), before);
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(view.notices[0],
            "导入完成：没有书目有改动。\n"
            "2行的页数与书目不同，没有导入：页数是从书的文件夹数出来的，不从CSV取回。");
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormFindTest, ARefusedImportIsANoticeAndChangesNoRow) {
  const CatalogRecords before = form.GridRows();
  dir.Write("bad.csv", "地址,作者\r\nZ:\\b\\TongShi,\"甲|乙\"\r\n");
  view.chosenCsvFile = dir / "bad.csv";
  form.ImportCsvClick();
  EXPECT_TRUE(view.errors.empty());
  // Titled 提示 and ending in a full-width mark, as the other notices.
  EXPECT_EQ(view.notices,
            std::vector<std::string>{"CSV文件第2行的作者含有“|”或换行，书目不能保存它。"});
  EXPECT_EQ(form.GridRows(), before);
  // A file that cannot be read stays an error.
  view.notices.clear();
  view.chosenCsvFile = dir / "none.csv";
  form.ImportCsvClick();
  EXPECT_TRUE(view.notices.empty());
  EXPECT_EQ(view.errors.size(), 1u);
}

// Closing the find bar, a new find text and a sort keep the current cell
// on its book, where the rows under it change.
TEST_F(MainFormFindTest, TheCurrentCellFollowsItsBook) {
  const auto currentTitle = [&] { return Titles().at(view.currentRow.value()); };
  form.FindBarShow();
  Find("史");  // 中国通史, 史记
  view.currentRow = 1;
  ASSERT_EQ(currentTitle(), "史记");
  Find("史 司马");
  EXPECT_EQ(view.currentRow, 0u);
  EXPECT_EQ(currentTitle(), "史记");
  form.btnFindCloseClick();
  EXPECT_EQ(view.currentRow, 2u);
  EXPECT_EQ(currentTitle(), "史记");
  form.sgBooksTitleClick(2);  // 页数: 9, 45, 300, 1200
  EXPECT_EQ(currentTitle(), "史记");
  form.sgBooksTitleClick(2);
  EXPECT_EQ(currentTitle(), "史记");
  EXPECT_EQ(view.currentRow, 3u);
  // A book the filter hides leaves the current cell to the view.
  Find("汉书");
  EXPECT_EQ(view.currentRow, 3u);
  EXPECT_TRUE(view.errors.empty());
}

}  // namespace
}  // namespace shelvix::app
