// "恢复备份…" on a catalog entry of the tree: the form lists the catalog's
// backups in the restore dialog, restores the one chosen and shows it.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/form_texts.h"
#include "app/main_form.h"
#include "backups/backup_list.h"
#include "formats/line_file.h"
#include "support/data_home.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix::app {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;

class MainFormRestoreTest : public testing::Test {
 protected:
  MainFormRestoreTest() : form(view, [] { return std::string(); }) {
    dir.Write("local/liblist.dat", Gbk("小说|\\xs\\||||\r\n"));
    dir.Write("local/xs/bktree.dat", Gbk("武侠||wx.dat||||\r\n"));
    catalog = dir.Write("local/xs/wx.dat", kFirst);
    view.texts[TextControl::edtAddr] = dir / "local";
    form.btnApplyAddressClick();
  }

  // The grid saved with one book of this title over the catalog.
  void SaveAs(const std::string& title) {
    form.tvDirChange(kCategory);
    form.CellEdited(0, 0, title);
    form.btnSaveClick();
  }

  static constexpr editor::TreeNode kLibrary = 0;
  static constexpr editor::TreeNode kCategory = 1;
  const std::string kFirst = Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n");

  TempDir dir;
  test::ScopedDataHome dataHome{dir / "data"};
  test::FakeFormView view;
  TMainForm form;
  std::string catalog;
};

// A view shows the menu the form gives for the entry right-clicked, having
// made it the selected one, and calls the chosen item's handler.
void ChooseFromMenu(TMainForm& form, editor::TreeNode node, std::string_view caption) {
  form.tvDirChange(node);
  for (const MenuItemDesign& item : form.TreeMenu(node)) {
    if (item.caption == caption) (form.*item.click)();
  }
}

TEST_F(MainFormRestoreTest, OnlyACategoryOffersIt) {
  const auto offers = [&](editor::TreeNode node) {
    const std::span<const MenuItemDesign> menu = form.TreeMenu(node);
    return std::any_of(menu.begin(), menu.end(), [](const MenuItemDesign& item) {
      return item.caption == kRestoreMenuCaption;
    });
  };
  EXPECT_FALSE(offers(kLibrary));
  EXPECT_TRUE(offers(kCategory));
  EXPECT_FALSE(offers(2));
}

TEST_F(MainFormRestoreTest, TheChosenBackupIsRestoredAndShown) {
  SaveAs("改一");
  SaveAs("改二");
  const std::string second = ReadBytes(catalog);
  const std::vector<Backup> backups = ListBackups(catalog);
  ASSERT_EQ(backups.size(), 2u);
  // The user chose the library meanwhile; the grid shows another catalog.
  form.tvDirChange(kLibrary);

  view.backupChosen = 1;  // the older: the catalog as it was first
  ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
  EXPECT_EQ(view.backupRows,
            (std::vector<std::string>{BackupRow(backups[0]), BackupRow(backups[1])}));
  EXPECT_EQ(view.backupRows[1], backups[1].time + "    保存修改    2本书");
  EXPECT_EQ(ReadBytes(catalog), kFirst);
  EXPECT_EQ(form.SelectedEntry(), kCategory);
  ASSERT_TRUE(view.gridRows);
  EXPECT_EQ((*view.gridRows)[0].Field(CatalogField::bookName), "射雕");
  EXPECT_EQ(form.GridRows().size(), 2u);
  // What the restore replaced is itself a backup.
  EXPECT_EQ(ReadBytes(ListBackups(catalog).front().path), second);
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormRestoreTest, CancelOrNoBackupChangesNothing) {
  ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
  EXPECT_EQ(view.notices, std::vector<std::string>{NoBackupsNotice(catalog)});
  EXPECT_TRUE(view.backupRows.empty());

  SaveAs("改一");
  const std::string saved = ReadBytes(catalog);
  view.backupChosen.reset();
  ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
  EXPECT_EQ(view.backupRows.size(), 1u);
  EXPECT_EQ(ReadBytes(catalog), saved);
  EXPECT_EQ(ListBackups(catalog).size(), 1u);
  EXPECT_TRUE(view.errors.empty());
}

// A restore over edits not saved asks first: 取消 restores nothing.
TEST_F(MainFormRestoreTest, ARestoreOverEditsAsksWhetherToSaveThemFirst) {
  SaveAs("改一");
  form.CellEdited(0, 3, "金庸");
  const std::string edited = ReadBytes(catalog);
  view.backupChosen = 0;
  for (const Answer answer : {Answer::kCancel, Answer::kNo}) {
    view.answer = answer;
    view.questions.clear();
    ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
    EXPECT_EQ(view.questions, std::vector<std::string>{SaveEditsQuestion(catalog)});
    if (answer == Answer::kCancel) {
      EXPECT_EQ(ReadBytes(catalog), edited);
      EXPECT_EQ(form.GridRows()[0].Author(), "金庸");
    } else {
      EXPECT_EQ(ReadBytes(catalog), kFirst);
      EXPECT_EQ(form.GridRows()[0].Author(), "");
    }
  }
  EXPECT_TRUE(view.errors.empty());
}

}  // namespace
}  // namespace shelvix::app
