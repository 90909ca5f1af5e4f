// A rescan that would drop most books of the catalog it replaces asks
// first: the Start command through its question, the command line by
// refusing unless --allow-shrink, the window with a question box.

#include "catalog/catalog_shrink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/main_form.h"
#include "backups/backup_list.h"
#include "catalog/start_command.h"
#include "cli/cli.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/message_texts.h"
#include "support/data_home.h"
#include "support/fake_form_view.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

namespace fs = std::filesystem;
using test::FsPath;
using test::ReadBytes;
using test::TempDir;

// Catalogues numbered books in a temporary folder, deletes most of them and runs the command
// again, then checks whether the run asks first and what is left on disk. Catalogue must come
// before KeepOnly, because the loss is measured against the catalog file the first run wrote. The
// old bytes are read between the two, so that a refused run can be shown to have changed nothing.
// The same rule is driven through RunStartCommand with a confirmShrink callback, through cli::Run
// and through TMainForm with a fake view.
class CatalogShrinkTest : public testing::Test {
 protected:
  // Books B00 .. B(count-1) in books/, catalogued there and, when asked,
  // registered with the reader.
  void Catalogue(int count, bool registered = false) {
    // Numbering from 100 keeps the names three digits long: a count of 25 makes B100 to B124.
    // KeepOnly takes the same 100 off again, so the two must change together.
    for (int i = 0; i < count; ++i) dir.Pages("books/B" + std::to_string(100 + i), 1);
    StartRequest request = Request();
    request.addToReader = registered;
    ASSERT_TRUE(RunStartCommand(request).completed);
  }

  // Removes all but the first `kept` books.
  void KeepOnly(int kept) {
    for (const auto& entry : fs::directory_iterator(FsPath(dir / "books"))) {
      const std::string name = test::Utf8Path(entry.path().filename());
      // The directory test comes first because books/ also holds bkList.dat, on which std::stoi
      // would throw. With 12 kept, B111 gives 11 and stays, B112 gives 12 and goes.
      if (entry.is_directory() && std::stoi(name.substr(1)) - 100 >= kept) {
        fs::remove_all(entry.path());
      }
    }
  }

  StartRequest Request() {
    StartRequest request;
    request.bookDirectories = {{dir / "books", {}}};
    request.updateBookInfo = false;
    request.catalogInBookDirectory = true;
    request.addToReader = false;
    request.readerDirectory = dir / "reader";
    return request;
  }

  TempDir dir;
  // Declared after dir because its folder is inside it: members are built in this order and
  // destroyed in reverse.
  test::ScopedDataHome dataHome{dir / "data"};
};

// Asked from 20 books on when fewer than half are kept; the answer decides.
TEST_F(CatalogShrinkTest, TheQuestionComesWhenMostBooksWouldGo) {
  struct Row {
    int books;
    int kept;
    bool asked;
  };
  // 12 of 25 is under half (24 < 25) and 13 is not (26 > 25); 9 of 20 asks at the smallest size,
  // while 19 books may vanish altogether unasked.
  for (const Row row : {Row{25, 12, true}, Row{25, 0, true}, Row{25, 13, false}, Row{20, 9, true},
                        Row{19, 0, false}}) {
    SCOPED_TRACE(std::to_string(row.kept) + " of " + std::to_string(row.books));
    // Takes the previous row's catalog away too, so that Catalogue starts with nothing to compare
    // against.
    fs::remove_all(FsPath(dir / "books"));
    Catalogue(row.books);
    const std::string old = ReadBytes(dir / "books/bkList.dat");
    KeepOnly(row.kept);
    // The refusal goes first: it leaves the old catalog in place, so the second pass meets the
    // same shrink and can agree to it.
    for (const bool goOn : {false, true}) {
      std::vector<CatalogShrink> asked;
      StartRequest request = Request();
      request.confirmShrink = [&](const std::vector<CatalogShrink>& shrinks) {
        asked.insert(asked.end(), shrinks.begin(), shrinks.end());
        return goOn;
      };
      const StartOutcome outcome = RunStartCommand(request);
      ASSERT_EQ(asked.size(), row.asked ? 1u : 0u);
      if (row.asked && !goOn) {
        EXPECT_FALSE(outcome.completed);
        EXPECT_TRUE(outcome.Messages().empty());
        EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), old) << "written after 否";
        EXPECT_EQ(asked[0].path, dir / "books/bkList.dat");
        EXPECT_EQ(asked[0].books, static_cast<std::size_t>(row.books));
        EXPECT_EQ(asked[0].gone, static_cast<std::size_t>(row.books - row.kept));
        EXPECT_EQ(asked[0].newBooks, static_cast<std::size_t>(row.kept));
        EXPECT_EQ(outcome.declinedShrinks.size(), 1u);
        continue;
      }
      EXPECT_TRUE(outcome.completed);
      EXPECT_EQ(LoadLines(dir / "books/bkList.dat").size(), static_cast<std::size_t>(row.kept));
      // The old catalog is still to be had.
      ASSERT_FALSE(ListBackups(dir / "books/bkList.dat").empty());
      EXPECT_EQ(ReadBytes(ListBackups(dir / "books/bkList.dat").front().path), old);
      // The file now holds only the kept books, so another pass would have no shrink to ask about;
      // rows that are not asked end here on their first pass.
      break;
    }
  }
}

// The reader's copy counts too: a new catalog elsewhere does not make the
// registered library lose its books unasked. Both catalogs shrinking make
// one question.
TEST_F(CatalogShrinkTest, TheReadersCopyIsAskedAboutWhenRegistering) {
  dir.MakeDirs("reader/local");
  dir.Write("reader/local/liblist.dat", "");
  Catalogue(30, true);
  const std::string copy = dir / "reader/local/书目整理/bkList.dat";
  const std::string old = ReadBytes(copy);
  KeepOnly(2);
  // With elsewhere.dat as target only the reader's copy shrinks, from 30 books to 2; with the
  // catalog in books/ both do. Both passes answer no, so the second still finds the 30-book files.
  for (const bool catalogInBookDirectory : {false, true}) {
    StartRequest request = Request();
    request.catalogInBookDirectory = catalogInBookDirectory;
    if (!catalogInBookDirectory) request.catalogPath = dir / "elsewhere.dat";
    request.addToReader = true;
    // One inner list per call of confirmShrink, so a second question would show as a second list.
    std::vector<std::vector<std::string>> asked;
    request.confirmShrink = [&](const std::vector<CatalogShrink>& shrinks) {
      asked.emplace_back();
      for (const CatalogShrink& shrink : shrinks) asked.back().push_back(shrink.path);
      return false;
    };
    EXPECT_FALSE(RunStartCommand(request).completed);
    const std::vector<std::string> both = {dir / "books/bkList.dat", copy};
    EXPECT_EQ(asked, std::vector<std::vector<std::string>>{
                         catalogInBookDirectory ? both : std::vector<std::string>{copy}});
    EXPECT_EQ(ReadBytes(copy), old);
    EXPECT_FALSE(fs::exists(FsPath(dir / "elsewhere.dat")));
  }
}

TEST_F(CatalogShrinkTest, TheCommandLineRefusesUnlessAllowed) {
  Catalogue(20);
  const std::string old = ReadBytes(dir / "books/bkList.dat");
  KeepOnly(1);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"generate", "--catalog-in-book-dir", dir / "books"}, out, err),
            cli::kExitNotice);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "书目“" + (dir / "books/bkList.dat") +
                           "”有20本书，新的书目只有1本，没有其中的19本。\n"
                           "No catalog was written; --allow-shrink replaces it all the same.\n");
  EXPECT_EQ(ReadBytes(dir / "books/bkList.dat"), old);

  std::ostringstream allowedOut;
  std::ostringstream allowedErr;
  // The refused run left the 20-book catalog in place, so this is the same shrink again, now let
  // through by the option.
  EXPECT_EQ(cli::Run({"generate", "--allow-shrink", "--catalog-in-book-dir", dir / "books"},
                     allowedOut, allowedErr),
            cli::kExitOk)
      << allowedErr.str();
  EXPECT_EQ(LoadLines(dir / "books/bkList.dat").size(), 1u);
}

// The window asks once with a question box naming each catalog; 否 writes
// no catalog and says so, 是 goes on.
TEST_F(CatalogShrinkTest, TheWindowAsksOnceAndTheAnswerDecides) {
  dir.MakeDirs("reader/local");
  dir.Write("reader/local/liblist.dat", "");
  Catalogue(24, true);
  const std::string catalog = dir / "books/bkList.dat";
  const std::string copy = dir / "reader/local/书目整理/bkList.dat";
  const std::string old = ReadBytes(catalog);
  KeepOnly(3);
  for (const bool bookInfo : {false, true}) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(testing::Message() << "bookinfo " << bookInfo << ", yes " << yes);
      test::FakeFormView view;
      app::TMainForm form(view, [] { return std::string(); });
      view.texts[app::TextControl::edtBook] = dir / "books";
      view.texts[app::TextControl::edtSSReader] = dir / "reader";
      view.checks[app::CheckBox::cbxBKList] = true;
      view.checks[app::CheckBox::cbxBookinfo] = bookInfo;
      view.checks[app::CheckBox::cbxSSReader] = true;
      view.answerYes = yes;
      form.Button2Click();
      if (yes) {
        EXPECT_EQ(view.questions.size(), 1u);
        EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
        EXPECT_EQ(LoadLines(catalog).size(), 3u);
        EXPECT_EQ(LoadLines(copy).size(), 3u);
        // Puts the 24-book catalogs back from the first backup listed, for the next round, which
        // compares raw bytes with old; loading and saving must therefore give the same bytes back.
        SaveLines(LoadLines(ListBackups(catalog).front().path), catalog);
        SaveLines(LoadLines(ListBackups(copy).front().path), copy);
        continue;
      }
      EXPECT_EQ(view.questions, std::vector<std::string>{
                                    "书目“" + catalog +
                                    "”有24本书，新的书目只有3本，没有其中的21本。\n书目“" + copy +
                                    "”有24本书，新的书目只有3本，没有其中的21本。\n"
                                    "仍要替换这些书目吗？"});
      EXPECT_TRUE(view.errors.empty());
      // The book information is written although the catalogs are not. It counts 3 because this is
      // the first pass with bookInfo set; a pass after 是 would find those files already there.
      EXPECT_EQ(
          view.notices,
          std::vector<std::string>{
              bookInfo ? "书目没有替换，没有写入任何书目。\n各书的bookinfo.dat已经更新：写入了3个。"
                       : "书目没有替换，没有写入任何书目。"});
      EXPECT_EQ(ReadBytes(catalog), old);
      EXPECT_EQ(ReadBytes(copy), old);
    }
  }
}

}  // namespace
}  // namespace shelvix
