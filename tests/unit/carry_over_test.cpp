// A rescan with --keep-edits and --bookinfo-fields: what each book's record
// keeps from the catalogs it replaces and takes from its bookinfo.dat, and
// what the run tells about it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "catalog/start_command.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "support/default_catalog.h"
#include "support/error_message.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using namespace std::string_literals;

using test::FsPath;
using test::Gbk;
using test::ReadBytes;
using test::TempDir;

// Neither value is a default, so their presence in a record proves that bookinfo.dat was read.
// Rows also give this text to folders B and C although its title says A: only author and SS number
// are taken from it, never the title or the page count.
constexpr std::string_view kAuthorAndSs =
    "[General Information]\n书名=A\n作者=Lao She\n页数=1\nSS号=555\n";

// The constructor lets a row leave out the third value, as in {"A", 3}, for a folder without a
// bookinfo.dat.
struct Folder {
  Folder(std::string name_, int pages_, std::optional<std::string> bookInfo_ = std::nullopt)
      : name(std::move(name_)), pages(pages_), bookInfo(std::move(bookInfo_)) {}
  std::string name;  // below the book directory
  int pages;
  std::optional<std::string> bookInfo;  // its bookinfo.dat, "\n" for line breaks
};

// An aggregate that the rows below fill by position, so a member added or moved here shifts the
// values of every row. Tests that run on their own start from the defaults through Books.
struct Case {
  const char* what = "";
  std::vector<Folder> folders;
  // Records of the catalog at the destination and of the reader's copy;
  // "@" stands for the url of the book directory followed by "\".
  std::vector<std::string> destination;
  // Three states: unset, the reader is not used at all; an empty list, the reader is there but has
  // no catalog yet; otherwise the records of its copy.
  std::optional<std::vector<std::string>> readerCopy;  // registered when set
  bool keepEdits = true;
  bool bookInfoFields = false;
  // Holds for the destination and, when readerCopy is set, for the reader's copy as well.
  std::vector<std::string> expected;
  CarryOverCounts counts;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The books and replaced catalog of a test that runs on its own.
Case Books(std::vector<Folder> folders, std::vector<std::string> destination = {}) {
  Case c;
  c.folders = std::move(folders);
  c.destination = std::move(destination);
  return c;
}

class CarryOverRunTest : public testing::Test {
 protected:
  // The url the reader sees for a folder of the book directory: through
  // Wine's drive Z: on POSIX, the path itself on Windows.
  std::string UrlPrefix() const {
#ifdef _WIN32
    return dir / "books\\";
#else
    std::string url = "Z:" + (dir / "books/");
    std::replace(url.begin(), url.end(), '/', '\\');
    return url;
#endif
  }

  StringList WithUrls(const std::vector<std::string>& records) const {
    StringList lines;
    // Taken by value, because the replacement below changes the record and the rows must stay as
    // they are.
    for (std::string record : records) {
      // Only the first "@" is replaced, so one that stands in a title before the url would take
      // its place. A record without any passes unchanged.
      if (const std::size_t at = record.find('@'); at != std::string::npos) {
        record.replace(at, 1, UrlPrefix());
      }
      lines.push_back(record);
    }
    return lines;
  }

  std::string BookDirectory() const { return dir / "books"; }
  std::string ReaderCopy() const { return dir / "reader/local/书目整理/bkList.dat"; }

  void Build(const Case& c) const {
    // Made on its own, so that the book directory exists even when a case lists no folders.
    dir.MakeDirs("books");
    for (const Folder& folder : c.folders) {
      dir.Pages("books/" + folder.name, folder.pages);
      if (folder.bookInfo)
        dir.Write("books/" + folder.name + "/bookinfo.dat", Gbk(*folder.bookInfo));
    }
    // An empty list writes no file at all, which is not the same as an empty catalog: the run then
    // finds nothing to replace.
    if (!c.destination.empty()) SaveLines(WithUrls(c.destination), dir / "books/bkList.dat");
    if (c.readerCopy) {
      dir.Write("reader/local/liblist.dat", "");
      dir.MakeDirs("reader/local/书目整理");
      // With an empty list the category folder is there but bkList.dat is not, the state of a
      // reader that has no copy yet.
      if (!c.readerCopy->empty()) SaveLines(WithUrls(*c.readerCopy), ReaderCopy());
    }
  }

  StartRequest Request(const Case& c) const {
    StartRequest request;
    request.bookDirectories = {{BookDirectory(), {}}};
    // Off by default, so a bookinfo.dat stays as the case wrote it and a folder without one gets
    // none. Tests that need the update switch it on in the request they receive.
    request.updateBookInfo = false;
    request.catalogInBookDirectory = true;
    request.addToReader = c.readerCopy.has_value();
    request.readerDirectory = dir / "reader";
    request.carriedOver.edits = c.keepEdits;
    request.carriedOver.bookInfoFields = c.bookInfoFields;
    return request;
  }

  // Must stay above defaultCatalog: members are built in the order of declaration, and
  // defaultCatalog is built from this folder. Destruction runs the other way, so the folder
  // outlives it.
  TempDir dir;
  test::DefaultCatalog defaultCatalog{dir};
};

// One check for each count, so that a failure names the count that is off.
void ExpectCounts(const CarryOverCounts& actual, const CarryOverCounts& expected) {
  EXPECT_EQ(actual.added, expected.added) << "new";
  EXPECT_EQ(actual.kept, expected.kept) << "kept";
  EXPECT_EQ(actual.filled, expected.filled) << "filled";
  EXPECT_EQ(actual.dropped, expected.dropped) << "dropped";
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of the fixture.
class CarryOverTest : public CarryOverRunTest, public testing::WithParamInterface<Case> {};

TEST_P(CarryOverTest, Generates) {
  const Case& c = GetParam();
  Build(c);
  const StartOutcome outcome = RunStartCommand(Request(c));
  // An assertion that ends the test, as the files mean nothing after a run that did not complete.
  // The one on carriedOver below guards the dereference that follows it.
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(LoadLines(dir / "books/bkList.dat"), WithUrls(c.expected));
  ASSERT_TRUE(outcome.carriedOver);
  ExpectCounts(*outcome.carriedOver, c.counts);
  // The reader's copy ends up with the same lines as the destination, also where the two differed
  // before or the copy did not exist.
  if (c.readerCopy) {
    EXPECT_EQ(LoadLines(ReaderCopy()), WithUrls(c.expected));
  }
}

// Added and kept exclude each other, while filled counts beside either: three edited books of
// which two gain a value give kept 3 and filled 2. A book counts as kept only if something beyond
// the scan's own values survives. SS number 0 counts as empty, so "Edited|0|1999" takes 555 and
// keeps its author. "1|2" is refused because its "|" would split the record. Where both catalogs
// exist, A comes from the reader, B from the file, C is new and X has no folder, hence added 1,
// kept 2, dropped 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarryOverTest,
    testing::Values(
        Case{"an unchanged book keeps author, SS number and date",
             {{"A", 3}},
             {"A|@A|3|Lu Xun|12345|1921|"},
             {},
             true,
             false,
             {"A|@A|3|Lu Xun|12345|1921|"},
             {.kept = 1}},
        Case{"the page count comes from the folder",
             {{"A", 5}},
             {"A|@A|3|Lu Xun|12345|1921|"},
             {},
             true,
             false,
             {"A|@A|5|Lu Xun|12345|1921|"},
             {.kept = 1}},
        Case{"an edited title is kept, fields behind the sixth are not",
             {{"A", 2}},
             {"Call to Arms|@A|2|Lu Xun|1||extra|"},
             {},
             true,
             false,
             {"Call to Arms|@A|2|Lu Xun|1||"},
             {.kept = 1}},
        Case{"an unedited title follows a folder renamed in letter case, an edited one stays",
             {{"ABC", 2}, {"Def", 1}},
             {"abc|@abc|2|Au|7|2001|", "My title|@def|1|Bu|8||"},
             {},
             true,
             false,
             {"ABC|@ABC|2|Au|7|2001|", "My title|@Def|1|Bu|8||"},
             {.kept = 2}},
        Case{"a book whose old record holds only what the scan writes is not counted as kept",
             {{"A", 1}, {"B", 1}},
             {"A|@A|1||0||", "B|@B|7||0||"},
             {},
             true,
             false,
             {"A|@A|1||0||", "B|@B|1||0||"},
             {}},
        Case{"a title edited to the new folder name alone is not counted as kept",
             {{"New", 1}},
             {"New|@new|1||0||"},
             {},
             true,
             false,
             {"New|@New|1||0||"},
             {}},
        Case{"urls match as Windows folds the case of any letter",
             {{"КНИГА", 2}},
             {"Моя книга|@Книга|2|Au|7||"},
             {},
             true,
             false,
             {"Моя книга|@КНИГА|2|Au|7||"},
             {.kept = 1}},
        Case{"full-width letters fold too",
             {{"ＡＢＣ", 1}},
             {"ａｂｃ|@ａｂｃ|1|Au|7|2001|"},
             {},
             true,
             false,
             {"ＡＢＣ|@ＡＢＣ|1|Au|7|2001|"},
             {.kept = 1}},
        Case{"the records after a NUL keep their edits, the NUL with them",
             {{"A", 1}, {"B", 1}},
             {"A|@A|1|Au\0thor|1||"s, "B|@B|1|Bu|2|2020|"},
             {},
             true,
             false,
             {"A|@A|1|Au\0thor|1||"s, "B|@B|1|Bu|2|2020|"},
             {.kept = 2}},
        Case{"a folder renamed is a new book, its old record dropped",
             {{"New", 2}},
             {"Old|@Old|2|Au|7||"},
             {},
             true,
             false,
             {"New|@New|2||0||"},
             {.added = 1, .dropped = 1}},
        Case{"a book removed is dropped, a book added is new",
             {{"A", 1}, {"C", 1}},
             {"A|@A|1|Au|1||", "B|@B|1|Bu|2||"},
             {},
             true,
             false,
             {"A|@A|1|Au|1||", "C|@C|1||0||"},
             {.added = 1, .kept = 1, .dropped = 1}},
        Case{"the reader's copy wins where both have the book",
             {{"A", 1}, {"B", 1}, {"C", 1}},
             {"A|@A|1|From the file|1||", "B|@B|1|Only in the file|2||"},
             std::vector<std::string>{"A|@A|1|From the reader|3|2020|", "X|@X|1|Gone|4||"},
             true,
             false,
             {"A|@A|1|From the reader|3|2020|", "B|@B|1|Only in the file|2||", "C|@C|1||0||"},
             {.added = 1, .kept = 2, .dropped = 1}},
        Case{"without a reader's copy the file alone counts",
             {{"A", 1}},
             {"A|@A|1|From the file|1||"},
             std::vector<std::string>{},
             true,
             false,
             {"A|@A|1|From the file|1||"},
             {.kept = 1}},
        Case{"bookinfo.dat fills an empty author and SS number",
             {{"A", 1, std::string(kAuthorAndSs)}},
             {},
             {},
             false,
             true,
             {"A|@A|1|Lao She|555||"},
             {.added = 1, .filled = 1}},
        Case{"bookinfo.dat does not override an edit, fills what the edit left empty",
             {{"A", 1, std::string(kAuthorAndSs)},
              {"B", 1, std::string(kAuthorAndSs)},
              {"C", 1, std::string(kAuthorAndSs)}},
             {"A|@A|1|Edited|0|1999|", "B|@B|1|Edited|42||", "C|@C|1||||"},
             {},
             true,
             true,
             {"A|@A|1|Edited|555|1999|", "B|@B|1|Edited|42||", "C|@C|1|Lao She|555||"},
             {.kept = 3, .filled = 2}},
        Case{"the values of a new bookinfo.dat, empty ones and separators count as absent",
             {{"A", 1, "[General Information]\n作者=Foldwren\nSS号=0\n"},
              {"B", 1, "作者=\nSS号=1|2\n"},
              {"C", 1, "书名=C\n"}},
             {},
             {},
             false,
             true,
             {"A|@A|1||0||", "B|@B|1||0||", "C|@C|1||0||"},
             {.added = 3}},
        Case{"names match without regard to case, the first one wins, blanks count",
             {{"A", 1, "[General Information]\nss号=777\nSS号=888\n作者 =Blank\n作者=Ba Jin\n"}},
             {},
             {},
             false,
             true,
             {"A|@A|1|Ba Jin|777||"},
             {.added = 1, .filled = 1}},
        Case{"a book without bookinfo.dat keeps the defaults",
             {{"A", 1}},
             {},
             {},
             false,
             true,
             {"A|@A|1||0||"},
             {.added = 1}},
        Case{"bookinfo.dat alone leaves the replaced catalog alone",
             {{"A", 1}},
             {"Edited|@A|1|Au|1|2000|"},
             {},
             false,
             true,
             {"A|@A|1||0||"},
             {.added = 1}}));

// With both off nothing of the old catalog or of bookinfo.dat shows.
TEST_F(CarryOverRunTest, WithBothOptionsOffTheRecordsAreTheScansOwn) {
  const Case c = Books({{"A", 2, std::string(kAuthorAndSs)}}, {"Edited|@A|1|Au|1|2000|"});
  Build(c);
  StartRequest request = Request(c);
  // Request has taken over the default of Case, which keeps edits, so it is switched off here.
  request.carriedOver.edits = false;
  const StartOutcome outcome = RunStartCommand(request);
  // With both options off the outcome holds no counts at all, rather than counts of zero. The page
  // count of 2 in the record below comes from the folder, not from the old record's 1.
  EXPECT_FALSE(outcome.carriedOver);
  EXPECT_EQ(LoadLines(dir / "books/bkList.dat"), WithUrls({"A|@A|2||0||"}));
}

// Read, updated, and the updated lines used: the file is opened once.
TEST_F(CarryOverRunTest, ABookInfoUpdatedInTheSameRunIsReadOnce) {
  // Book A has no page count line, so the update appends one behind the SS number, which explains
  // the order of the bytes expected below.
  const Case c =
      Books({{"A", 4, "[General Information]\n书名=Old\n作者=Lao She\nSS号=555\n"}, {"B", 2}});
  Build(c);
  StartRequest request = Request(c);
  request.updateBookInfo = true;
  request.carriedOver.bookInfoFields = true;
  request.carriedOver.edits = false;
  // The fault is set for the millionth opening, far beyond what two books need, so nothing fails.
  // The plan is armed for the sake of the log that is read after the run.
  platform::ArmFault({.kind = platform::FileOperation::kOpenForReading, .nth = 1000000});
  const StartOutcome outcome = RunStartCommand(request);
  const std::vector<platform::FileOperationRecord> log = platform::FileOperationLog();
  platform::DisarmFault();
  const auto opens =
      std::count_if(log.begin(), log.end(), [&](const platform::FileOperationRecord& op) {
        // Both kind and path are compared, so saving the same file does not count, nor does
        // reading any other one.
        return op.kind == platform::FileOperation::kOpenForReading &&
               op.path == dir / "books/A/bookinfo.dat";
      });
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(ReadBytes(dir / "books/A/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=A\r\n作者=Lao She\r\nSS号=555\r\n页数=4\r\n"));
  EXPECT_EQ(ReadBytes(dir / "books/B/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=B\r\n作者=Foldwren\r\n页数=2\r\nSS号=0\r\n"));
  // A takes author and number from its bookinfo.dat. B's new file holds Foldwren and 0, which
  // count as absent, so its record keeps the defaults and filled is 1 for two added books.
  EXPECT_EQ(LoadLines(dir / "books/bkList.dat"), WithUrls({"A|@A|4|Lao She|555||", "B|@B|2||0||"}));
  ExpectCounts(*outcome.carriedOver, {.added = 2, .filled = 1});
}

// Only looked into, an unreadable bookinfo.dat counts as missing, as an
// unreadable folder counts as empty; to be updated, it ends the run.
TEST_F(CarryOverRunTest, AnUnreadableBookInfo) {
  const Case c = Books({{"A", 1, std::string(kAuthorAndSs)}});
  Build(c);
  StartRequest request = Request(c);
  request.carriedOver.bookInfoFields = true;
  request.carriedOver.edits = false;
  // Persistent, so the error does not end with the first opening it hits but meets the later ones
  // too.
  const platform::FaultPlan unreadable{
      .kind = platform::FileOperation::kOpenForReading, .error = EACCES, .persistent = true};
  platform::ArmFault(unreadable);
  const StartOutcome outcome = RunStartCommand(request);
  // Switched off before the checks, which read the catalog themselves.
  platform::DisarmFault();
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(LoadLines(dir / "books/bkList.dat"), WithUrls({"A|@A|1||0||"}));
  ExpectCounts(*outcome.carriedOver, {.added = 1});

  // The same request with one switch changed: the error that the first run passed over now has to
  // reach the caller.
  request.updateBookInfo = true;
  // The catalog, which is read before the walk, would fail first.
  std::filesystem::remove(test::FsPath(dir / "books/bkList.dat"));
  platform::ArmFault(unreadable);
  // ErrorMessageOf catches the exception of the run and returns its text, so DisarmFault is still
  // reached and the fault does not leak into later tests.
  const std::string message = test::ErrorMessageOf([&] { (void)RunStartCommand(request); });
  platform::DisarmFault();
  // Only the beginning is compared, as the system's own text for the error follows the path.
  EXPECT_TRUE(message.starts_with("Cannot open file \"" + (dir / "books/A/bookinfo.dat") + "\""))
      << message;
}

// Losing the edits unseen would be worse than not generating.
TEST_F(CarryOverRunTest, AReplacedCatalogThatCannotBeReadEndsTheRunBeforeTheScan) {
  const Case c = Books({{"A", 1}}, {"Edited|@A|1|Au|1|2000|"});
  Build(c);
  StartRequest request = Request(c);
  // Switched on so that a scan would leave a trace: book A has no bookinfo.dat, and an update
  // would create one. Its absence below shows that the run ended before that.
  request.updateBookInfo = true;
  // The message expected below names the catalog, so the replaced catalog has to be opened before
  // any other file for this plan to hit it.
  platform::ArmFault({.kind = platform::FileOperation::kOpenForReading, .error = EACCES});
  const std::string message = test::ErrorMessageOf([&] { (void)RunStartCommand(request); });
  platform::DisarmFault();
  EXPECT_TRUE(message.starts_with("Cannot open file \"" + (dir / "books/bkList.dat") + "\""))
      << message;
  EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/A/bookinfo.dat")));
  // The failed run must leave the old catalog with its edits as it was, neither emptied nor
  // replaced.
  EXPECT_EQ(LoadLines(dir / "books/bkList.dat"), WithUrls(c.destination));
}

// A folder where the catalog is to be replaced cannot be read, and ends the
// run before a bookinfo.dat is written, as an unreadable catalog does.
TEST_F(CarryOverRunTest, AFolderInThePlaceOfAReplacedCatalogEndsTheRunBeforeTheScan) {
  for (const bool readerCopy : {false, true}) {
    SCOPED_TRACE(readerCopy ? "the reader's copy" : "the destination");
    // Each pass starts afresh. The folder that the first pass puts at books/bkList.dat would
    // otherwise end the second run too, with the wrong path in its message.
    std::filesystem::remove_all(FsPath(dir / "books"));
    std::filesystem::remove_all(FsPath(dir / "reader"));
    Case c = Books({{"A", 1}});
    // An empty list registers the reader but writes no bkList.dat, which leaves the place free for
    // the folder made below.
    if (readerCopy) c.readerCopy = std::vector<std::string>{};
    Build(c);
    const std::string folder = readerCopy ? ReaderCopy() : dir / "books/bkList.dat";
    // Comes after Build, which creates the directories around it and, as both lists are empty, no
    // file of this name.
    dir.MakeDirs(readerCopy ? "reader/local/书目整理/bkList.dat" : "books/bkList.dat");
    StartRequest request = Request(c);
    request.updateBookInfo = true;
    const std::string message = test::ErrorMessageOf([&] { (void)RunStartCommand(request); });
    EXPECT_TRUE(message.starts_with("Cannot open file \"" + folder + "\"")) << message;
    EXPECT_FALSE(std::filesystem::exists(FsPath(dir / "books/A/bookinfo.dat")));
  }
}

// The catalog replaced is the one this run writes: with --output, that file.
TEST_F(CarryOverRunTest, TheCatalogReplacedIsTheDestination) {
  const Case c = Books({{"A", 1}}, {"Edited|@A|1|Au|1|2000|"});
  Build(c);
  StartRequest request = Request(c);
  // The path given here decides, although the request still asks for a catalog in the book
  // directory.
  request.catalogPath = dir / "elsewhere.dat";
  EXPECT_TRUE(RunStartCommand(request).completed);
  // The edited record in books/bkList.dat has no effect, as that file is not the one being
  // replaced.
  EXPECT_EQ(LoadLines(dir / "elsewhere.dat"), WithUrls({"A|@A|1||0||"}));
  // Overwrites the first run's output with the edited record. The second run, with the same
  // request, now finds it at its destination and keeps title, author, number and date.
  SaveLines(WithUrls({"Edited|@A|1|Au|1|2000|"}), dir / "elsewhere.dat");
  EXPECT_TRUE(RunStartCommand(request).completed);
  EXPECT_EQ(LoadLines(dir / "elsewhere.dat"), WithUrls({"Edited|@A|1|Au|1|2000|"}));
}

}  // namespace
}  // namespace shelvix
