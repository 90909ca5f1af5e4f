// TMainForm with paths typed as the reader writes them ("C:\SSReader\local"):
// each path field understands them through the drives of a Wine prefix, and
// its messages show them as typed.

#include <gtest/gtest.h>

#include "app/main_form.h"
#include "catalog/start_command.h"
#include "formats/line_file.h"
#include "formats/reader_files.h"
#include "formats/record.h"
#include "platform/fs.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace shelvix::app {
namespace {

#ifndef _WIN32

using test::FakeFormView;
using test::Gbk;
using test::TempDir;
using test::WinePrefix;

// A reader installed as C:\SSReader in a prefix of its own, with a local
// library of one library, and books on its drive D:. The default prefix
// ($WINEPREFIX) is another one, whose C:\SSReader has no local library.
class MainFormWineTest : public ::testing::Test {
 protected:
  MainFormWineTest()
      : readerWine(readerDir), defaultWine(defaultDir), form(view, [] { return std::string(); }) {
    reader = readerDir.MakeDirs("wine/drive_c/SSReader");
    readerDir.Write("wine/drive_c/SSReader/Local/liblist.dat", Gbk("小说|\\xs\\||||\r\n"));
    readerDir.Write("wine/drive_c/SSReader/Local/xs/bktree.dat", Gbk("武侠||wx.dat||||\r\n"));
    readerDir.Pages("data/Books/射雕", 3);
    defaultDir.MakeDirs("wine/drive_c/SSReader");
    view.texts[TextControl::edtSSReader] = reader;
    view.checks[CheckBox::cbxSSReader] = false;
    view.checks[CheckBox::cbxBookinfo] = false;
    view.checks[CheckBox::cbxBKList] = true;
  }

  TempDir readerDir;
  WinePrefix readerWine;
  TempDir defaultDir;
  WinePrefix defaultWine;
  std::string reader;
  FakeFormView view;
  TMainForm form;
};

TEST_F(MainFormWineTest, TheAddressIsFoundInTheReadersPrefixWhateverItsCase) {
  const std::string local = readerWine.DriveC() + "/SSReader/Local";
  for (const char* typed : {"C:\\SSReader\\Local", "c:\\ssreader\\local", "C:\\SSREADER\\LOCAL\\",
                            "C:/SSReader/Local"}) {
    SCOPED_TRACE(typed);
    view.texts[TextControl::edtAddr] = typed;
    form.btnApplyAddressClick();
    EXPECT_TRUE(view.notices.empty()) << view.notices.front();
    EXPECT_EQ(form.CatalogAddress(), local);
    ASSERT_EQ(form.Tree().size(), 2u);
    EXPECT_EQ(form.Tree().Text(1), "武侠||wx.dat||||");
    // What the field shows stays what the user typed.
    EXPECT_EQ(view.Text(TextControl::edtAddr), typed);
  }
}

TEST_F(MainFormWineTest, AMissingDrivePathIsToldAsTypedAndChangesNothing) {
  view.texts[TextControl::edtAddr] = "C:\\SSReader\\Local";
  form.btnApplyAddressClick();
  for (const char* typed : {"C:\\SSReader\\local\\none", "Q:\\SSReader\\local", "C:books"}) {
    SCOPED_TRACE(typed);
    view.notices.clear();
    view.texts[TextControl::edtAddr] = typed;
    form.btnApplyAddressClick();
    EXPECT_EQ(view.notices, std::vector<std::string>{"目录:" + std::string(typed) + "不存在！"});
    EXPECT_EQ(form.CatalogAddress(), readerWine.DriveC() + "/SSReader/Local");
    EXPECT_EQ(form.Tree().size(), 2u);
  }
}

TEST_F(MainFormWineTest, ABookDirectoryOnADriveIsCataloguedThere) {
  view.texts[TextControl::edtBook] = "d:\\books\\";
  form.Button2Click();
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  const StringList records = LoadLines(readerWine.DriveD() + "/Books/bkList.dat");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(GetField(records[0], "|", 2), "D:\\Books\\射雕");

  view.notices.clear();
  view.texts[TextControl::edtBook] = "D:\\Bücher";
  form.Button2Click();
  EXPECT_EQ(view.notices, std::vector<std::string>{"目录:D:\\Bücher不存在！"});
}

TEST_F(MainFormWineTest, AReaderDirectoryTypedAsADrivePathIsTheDefaultPrefixs) {
  // The default prefix's reader gets the registration.
  defaultDir.Write("wine/drive_c/SSReader/local/liblist.dat", "");
  view.texts[TextControl::edtSSReader] = "C:\\ssreader";
  view.texts[TextControl::edtBook] = readerWine.DriveD() + "/Books";
  view.checks[CheckBox::cbxSSReader] = true;
  form.Button2Click();
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  const std::string local = defaultWine.DriveC() + "/SSReader/local";
  EXPECT_EQ(LoadLines(local + "/liblist.dat").back(), kOwnLibraryLine);
  // The books lie on none of that prefix's drives but Z:, the root.
  const StringList records = LoadLines(local + "/书目整理/bkList.dat");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(GetField(records[0], "|", 2).substr(0, 3), "Z:\\");

  // An address then goes by that reader's prefix too.
  view.texts[TextControl::edtAddr] = "C:\\SSReader\\local";
  form.btnApplyAddressClick();
  EXPECT_EQ(form.CatalogAddress(), local);
}

#else
SHELVIX_WINE_PREFIX_CASES_SKIPPED_ON_WINDOWS(MainFormWine)
#endif

}  // namespace
}  // namespace shelvix::app
