// A rescan that would drop the edits saved in the catalogs it replaces asks
// first in the window, before anything is written; the command line tells
// what it dropped and where the old catalog went.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/main_form.h"
#include "backups/backup_list.h"
#include "catalog/start_command.h"
#include "cli/cli.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/message_texts.h"
#include "formats/record.h"
#include "support/data_home.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::ReadBytes;
using test::TempDir;

// Starts each test after one scan, with two books edited in the reader's copy and the catalog in
// the book folder left as scanned. The tests compare files with scanned and edited, so both are
// taken here, before and after the edit.
class DroppedEditsTest : public testing::Test {
 protected:
  DroppedEditsTest() {
    for (const char* book : {"甲", "乙", "丙"}) dir.Pages(std::string("books/") + book, 1);
    dir.Write("reader/local/liblist.dat", "");
    view.texts[app::TextControl::edtBook] = dir / "books";
    view.texts[app::TextControl::edtSSReader] = dir / "reader";
    view.checks[app::CheckBox::cbxBKList] = true;
    view.checks[app::CheckBox::cbxBookinfo] = false;
    view.checks[app::CheckBox::cbxSSReader] = true;
    view.checks[app::CheckBox::cbxKeepEdits] = false;
    // The first scan finds no catalog to replace, so it ends with the plain completion message.
    // The notice is cleared afterwards, so that a test sees just its own.
    form.Button2Click();
    EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
    view.notices.clear();
    scanned = ReadBytes(copy);
    // The user edits two books of the reader's copy in the grid.
    StringList records = LoadLines(copy);
    // The url is read from the record and put back unchanged, while the rest is written anew. 甲
    // gets an author, 乙 a new title and a date, and 丙 stays as it was, which makes the 2 edited
    // books of the questions.
    for (std::string& record : records) {
      const std::string url = GetField(record, kFieldSeparator, 2);
      if (GetField(record, kFieldSeparator, 1) == "甲") record = "甲|" + url + "|1|鲁迅|0||";
      if (GetField(record, kFieldSeparator, 1) == "乙") record = "乙传|" + url + "|1||0|1999|";
    }
    SaveLines(records, copy);
    edited = ReadBytes(copy);
  }

  // Members are built in this order: the data folder and both paths need dir, and the form needs
  // the view it is given.
  TempDir dir;
  test::ScopedDataHome dataHome{dir / "data"};
  const std::string catalog = dir / "books/bkList.dat";
  const std::string copy = dir / "reader/local/书目整理/bkList.dat";
  test::FakeFormView view;
  app::TMainForm form{view, [] { return std::string(); }};
  std::string scanned;  // the reader's copy as the scan wrote it
  std::string edited;   // ... and with the user's edits
};

TEST_F(DroppedEditsTest, TheWindowAsksBeforeAnythingIsWritten) {
  // The sentence for one catalog. When both catalogs hold edits, two of these stand before a
  // single closing question.
  const auto edits = [](const std::string& path) {
    return "“" + path + "”中有2本书的书名、作者、SS号或日期是编辑过的，新的书目里没有这些编辑。";
  };
  const std::string question = edits(copy) + "是否保留这些编辑？";
  // With this on, a finished run would write bookinfo.dat into the book folders, so its absence
  // after the cancel shows that the run stopped before them.
  view.checks[app::CheckBox::cbxBookinfo] = true;
  const std::string catalogBefore = ReadBytes(catalog);

  view.answer = app::Answer::kCancel;
  form.Button2Click();
  EXPECT_EQ(view.questions, std::vector<std::string>{question});
  EXPECT_TRUE(view.notices.empty());
  EXPECT_TRUE(view.errors.empty());
  EXPECT_EQ(ReadBytes(copy), edited);
  EXPECT_EQ(ReadBytes(catalog), catalogBefore);
  EXPECT_FALSE(fs::exists(FsPath(dir / "books/甲/bookinfo.dat")));

  view.questions.clear();
  view.answer = app::Answer::kYes;
  form.Button2Click();
  // Only the reader's copy is named, as the catalog in the book folder was never edited and loses
  // nothing.
  EXPECT_EQ(view.questions, std::vector<std::string>{question});
  EXPECT_EQ(ReadBytes(copy), edited);
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_TRUE(view.notices[0].starts_with(std::string(kCompletionMessage) + "\n"))
      << view.notices[0];
  EXPECT_NE(view.notices[0].find("保留编辑2本"), std::string::npos) << view.notices[0];

  view.questions.clear();
  view.notices.clear();
  view.answer = app::Answer::kNo;
  form.Button2Click();
  // 是 kept them in the catalog too.
  EXPECT_EQ(view.questions,
            std::vector<std::string>{edits(catalog) + edits(copy) + "是否保留这些编辑？"});
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  EXPECT_EQ(ReadBytes(copy), scanned);
  // The first backup listed is the copy that this run replaced, so edits dropped by 否 can still be
  // found there.
  EXPECT_EQ(ReadBytes(ListBackups(copy).front().path), edited);
}

// 是 is the run with 保留已编辑的书目信息 checked, byte for byte: the edits
// are kept and bookinfo.dat fills in the rest; 否 is the run without it.
TEST_F(DroppedEditsTest, TheAnswersRunAsTheOptionWouldAndWouldNot) {
  // Written after the first scan, so the author and number of 丙 are in neither scanned nor edited.
  // They can reach a catalog only through a run that reads this file.
  dir.Write("books/丙/bookinfo.dat",
            EncodeLines({"[General Information]", "作者=Author C", "SS号=123"}));
  const std::string catalogBefore = ReadBytes(catalog);
  // Puts both catalogs back before each run. Otherwise the second run would start from what the
  // first had written, and the results could not be compared.
  const auto runWith = [&](bool keepEditsChecked, app::Answer answer) {
    dir.Write("books/bkList.dat", catalogBefore);
    dir.Write("reader/local/书目整理/bkList.dat", edited);
    view.checks[app::CheckBox::cbxKeepEdits] = keepEditsChecked;
    view.answer = answer;
    view.questions.clear();
    form.Button2Click();
    EXPECT_TRUE(view.errors.empty());
    return std::pair{ReadBytes(catalog), ReadBytes(copy)};
  };

  // The answer is cancel, so a question asked by mistake would also stop the run and show in the
  // files.
  const auto checked = runWith(true, app::Answer::kCancel);
  EXPECT_TRUE(view.questions.empty());
  const StringList records = DecodeLines(checked.second);
  const auto holds = [&records](std::string_view text) {
    return std::ranges::any_of(records, [text](const std::string& record) {
      return record.find(text) != std::string::npos;
    });
  };
  EXPECT_TRUE(holds("|Author C|123|"));
  EXPECT_TRUE(holds("|鲁迅|"));

  EXPECT_EQ(runWith(false, app::Answer::kYes), checked);
  EXPECT_EQ(view.questions.size(), 1u);
  // 否 gives the plain scan in both files: neither the edits nor the data of bookinfo.dat is in
  // them.
  EXPECT_EQ(runWith(false, app::Answer::kNo), std::pair(scanned, scanned));
  EXPECT_EQ(view.questions.size(), 1u);
}

// Nothing to ask: the option keeps the edits, or there are none.
TEST_F(DroppedEditsTest, TheWindowDoesNotAskWhenNoEditIsLost) {
  view.checks[app::CheckBox::cbxKeepEdits] = true;
  form.Button2Click();
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(ReadBytes(copy), edited);

  view.checks[app::CheckBox::cbxKeepEdits] = false;
  view.answer = app::Answer::kNo;
  form.Button2Click();
  EXPECT_EQ(view.questions.size(), 1u);
  view.questions.clear();
  // The run before dropped the edits, so this one has none to lose. The same settings that asked a
  // moment ago must now ask nothing.
  form.Button2Click();  // the copy is as the scan writes it now
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(ReadBytes(copy), scanned);
}

// A catalog written into the reader's category folder is the reader's copy:
// both questions name that one file once.
TEST(ReadersCopyAsTheCatalogTest, IsNamedOnceInTheQuestions) {
  TempDir dir;
  test::ScopedDataHome dataHome{dir / "data"};
  // Twenty books now and fifteen removed later leave five, a drop large enough to bring up the
  // second question, about replacing a catalog with a much smaller one.
  for (int book = 0; book < 20; ++book) {
    dir.Pages("reader/local/书目整理/书" + std::to_string(book), 1);
  }
  dir.Write("reader/local/liblist.dat", "");
  test::FakeFormView view;
  // The book folder is the reader's category folder itself, so the catalog of the scan and the
  // reader's copy are one path.
  view.texts[app::TextControl::edtBook] = dir / "reader/local/书目整理";
  view.texts[app::TextControl::edtSSReader] = dir / "reader";
  view.checks[app::CheckBox::cbxBKList] = true;
  view.checks[app::CheckBox::cbxBookinfo] = false;
  view.checks[app::CheckBox::cbxSSReader] = true;
  view.checks[app::CheckBox::cbxKeepEdits] = false;
  app::TMainForm form{view, [] { return std::string(); }};
  form.Button2Click();
  ASSERT_TRUE(view.questions.empty());
  const std::string copy = dir / "reader/local/书目整理/bkList.dat";
  StringList records = LoadLines(copy);
  records[0] = "改|" + GetField(records[0], kFieldSeparator, 2) + "|1|鲁迅|0||";
  SaveLines(records, copy);
  const std::string edited = ReadBytes(copy);
  for (int book = 0; book < 15; ++book) {
    fs::remove_all(FsPath(dir / ("reader/local/书目整理/书" + std::to_string(book))));
  }

  // Two answers for two questions: answer is for the one about the edits, answerYes for the one
  // about the smaller catalog. Giving up the edits lets the run go on to the second, which is then
  // refused.
  view.answer = app::Answer::kNo;
  view.answerYes = false;
  form.Button2Click();
  ASSERT_EQ(view.questions.size(), 2u);
  EXPECT_EQ(view.questions[0], "“" + copy +
                                   "”中有1本书的书名、作者、SS号或日期是编辑过的，新的书目里没有"
                                   "这些编辑。是否保留这些编辑？");
  const std::string& shrink = view.questions[1];
  EXPECT_NE(shrink.find(copy), std::string::npos) << shrink;
  // The first and the last place of the path are the same, so it is named exactly once.
  EXPECT_EQ(shrink.find(copy), shrink.rfind(copy)) << shrink;
  EXPECT_TRUE(shrink.ends_with("仍要替换这个书目吗？")) << shrink;
  EXPECT_EQ(ReadBytes(copy), edited);
}

// With jobs, the replaced catalogs are decoded beside the walk; with one,
// after it.
class DroppedEditsCommandLineTest : public DroppedEditsTest,
                                    public testing::WithParamInterface<const char*> {};

TEST_P(DroppedEditsCommandLineTest, TellsWhatItDropped) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"generate", "--jobs", GetParam(), "--catalog-in-book-dir", "--add-to-reader",
                      "--reader", dir / "reader", dir / "books"},
                     out, err),
            cli::kExitOk)
      << err.str();
  EXPECT_EQ(ReadBytes(copy), scanned);
  const std::vector<Backup> backups = ListBackups(copy);
  // front() below needs at least one backup, so the test stops here if there is none.
  ASSERT_FALSE(backups.empty());
  EXPECT_EQ(ReadBytes(backups.front().path), edited);
  // The command line does not ask: it drops the edits, names the file and the backup, and still
  // exits with success. The catalog in the book folder had no edits, so there is one line and not
  // two.
  EXPECT_EQ(err.str(), copy +
                           ": 2 books' edited title, author, SS number or date not kept "
                           "(--keep-edits keeps them); the old catalog is backed up as " +
                           backups.front().path + "\n");
}

INSTANTIATE_TEST_SUITE_P(Jobs, DroppedEditsCommandLineTest, testing::Values("1", "8"));

}  // namespace
}  // namespace shelvix
