// "恢复备份…" on a catalog entry of the tree: the form lists the catalog's
// backups in the restore dialog, restores the one chosen and shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "app/form_texts.h"
#include "app/main_form.h"
#include "backups/backup_list.h"
#include "formats/line_file.h"
#include "platform/local_time.h"
#include "support/data_home.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix::app {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;

// Sets up one library with one category whose catalog has two books, written straight to disk and
// not through a save, so a test begins with no backups. The data home lies inside the temporary
// folder, which is why dir is declared before dataHome and both before the form.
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
    // Choosing the category first makes sure the grid shows this catalog; the edit then renames
    // its first book. The save replaces the file, and what it replaced becomes a backup.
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
    // The click is a member function pointer called on the form. A caption that the menu lacks
    // calls nothing and raises no failure here, so the tests have to check an effect of the
    // command.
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
  // Node 2 lies past the end, as the tree holds just the library and its one category; it gets no
  // such item either.
  EXPECT_FALSE(offers(2));
}

TEST_F(MainFormRestoreTest, TheChosenBackupIsRestoredAndShown) {
  SaveAs("改一");
  SaveAs("改二");
  const std::string second = ReadBytes(catalog);
  // Newest first: backups[0] is the catalog titled 改一, which the second save replaced, and
  // backups[1] is the catalog as the fixture wrote it.
  const std::vector<Backup> backups = ListBackups(catalog);
  ASSERT_EQ(backups.size(), 2u);
  // The user chose the library meanwhile; the grid shows another catalog.
  form.tvDirChange(kLibrary);

  view.backupChosen = 1;  // the older: the catalog as it was first
  // Asked first, naming the file; 否 leaves it.
  ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
  // The view's answerYes has not been set yet, so this first pass goes as far as the question and
  // leaves the file alone.
  EXPECT_EQ(view.backupRows, BackupRows(backups));
  EXPECT_EQ(view.questions, std::vector<std::string>{RestoreQuestion(backups[1], catalog)});
  EXPECT_NE(view.questions[0].find("“" + catalog + "”"), std::string::npos);
  EXPECT_EQ(ReadBytes(catalog), second);
  EXPECT_TRUE(view.notices.empty());

  view.answerYes = true;
  ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
  EXPECT_EQ(view.notices, std::vector<std::string>{RestoredNotice(backups[1], catalog)});
  EXPECT_EQ(ReadBytes(catalog), kFirst);
  // The restore started with the library selected, and it ends with the category selected and its
  // restored rows in the grid.
  EXPECT_EQ(form.SelectedEntry(), kCategory);
  ASSERT_TRUE(view.gridRows);
  EXPECT_EQ((*view.gridRows)[0].Field(CatalogField::bookName), "射雕");
  EXPECT_EQ(form.GridRows().size(), 2u);
  // What the restore replaced is itself a backup.
  EXPECT_EQ(ReadBytes(ListBackups(catalog).front().path), second);
  EXPECT_TRUE(view.errors.empty());
}

// The second backup is 5 milliseconds later than the first, which the text in whole seconds cannot
// show, so the row gets （2） to tell it apart. The third shares the time but differs in its maker
// and needs no number. 3000 bytes are 2.93 KB, shown as 2.9 KB.
TEST(RestoreDialogRows, LocalTimeMadeByBooksAndSizeAndNoTwoAlike) {
  const BackupTime taken = std::chrono::sys_days{std::chrono::year(2027) / 1 / 3} +
                           std::chrono::hours(4) + std::chrono::minutes(1) +
                           std::chrono::milliseconds(250);
  const std::string local = platform::LocalTimeText(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(taken));
  EXPECT_EQ(local.find("UTC"), std::string::npos);
  const auto made = [](BackupTime time, std::string by, std::size_t lines, std::size_t size) {
    Backup backup;
    backup.taken = time;
    backup.madeBy = std::move(by);
    backup.lines = lines;
    backup.size = size;
    return backup;
  };
  const std::vector<Backup> backups = {
      made(taken, "保存修改", 2, 100),
      made(taken + std::chrono::milliseconds(5), "保存修改", 2, 100),
      made(taken, "开始", 31, 3000),
  };
  EXPECT_EQ(BackupRows(backups),
            (std::vector<std::string>{local + "    保存修改    2本书    100 字节",
                                      local + "    保存修改    2本书    100 字节（2）",
                                      local + "    开始    31本书    2.9 KB"}));
  // The unit changes at 1024 exactly. The last size is 5.05 MB and a fraction of a byte more, so
  // that one decimal place rounds it up to 5.1 and not down to 5.0.
  const struct {
    std::size_t bytes;
    const char* shown;
  } sizes[] = {{0, "0 字节"},
               {1023, "1023 字节"},
               {1024, "1.0 KB"},
               {1536, "1.5 KB"},
               {5 * 1024 * 1024 + 52429, "5.1 MB"}};
  for (const auto& size : sizes) EXPECT_EQ(SizeText(size.bytes), size.shown) << size.bytes;
}

#ifndef _WIN32
TEST(RestoreDialogRows, TheTimeIsTheLocalZonesAsTheCLocaleWritesIt) {
  const char* zone = std::getenv("TZ");
  // Copied, because the pointer from getenv may no longer hold the old value once setenv has
  // changed the variable.
  const std::string saved = zone ? zone : "";
  // In POSIX notation CST-8 is a zone eight hours ahead of UTC, so 04:01 UTC reads 12:01. tzset
  // makes the C library take up the change.
  setenv("TZ", "CST-8", 1);
  tzset();
  const auto taken = std::chrono::sys_days{std::chrono::year(2027) / 1 / 3} +
                     std::chrono::hours(4) + std::chrono::minutes(1);
  EXPECT_EQ(platform::LocalTimeText(taken), "2027-01-03 12:01:00");
  // A variable that was not set is removed again and not left empty, so that later tests in this
  // process see the zone they would have had.
  if (zone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
#endif

TEST_F(MainFormRestoreTest, CancelOrNoBackupChangesNothing) {
  ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
  EXPECT_EQ(view.notices, std::vector<std::string>{NoBackupsNotice(catalog)});
  EXPECT_TRUE(view.backupRows.empty());

  SaveAs("改一");
  const std::string saved = ReadBytes(catalog);
  // No choice stands for a dialog closed with 取消. The list was shown with its one row, yet the
  // file stays and no further backup appears.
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
  // These are the bytes on disk after the save of 改一. The author typed just above is in the grid
  // alone, so a cancelled restore must leave both as they are.
  const std::string edited = ReadBytes(catalog);
  view.backupChosen = 0;
  view.answerYes = true;  // the restore itself, asked first
  const Backup chosen = ListBackups(catalog)[0];
  // 取消 has to come first: it leaves the edits in the grid, so the second pass meets the same
  // question. 否 then drops them and the restore brings back the first catalog.
  for (const Answer answer : {Answer::kCancel, Answer::kNo}) {
    view.answer = answer;
    view.questions.clear();
    ChooseFromMenu(form, kCategory, kRestoreMenuCaption);
    EXPECT_EQ(view.questions, (std::vector<std::string>{RestoreQuestion(chosen, catalog),
                                                        SaveEditsQuestion(catalog)}));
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
