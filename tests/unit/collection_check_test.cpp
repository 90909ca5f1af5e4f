// The check of a collection, on small trees that hold each kind of problem.

#include "catalog/collection_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/page_survey.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::Native;
using test::TempDir;

// Page files of one byte, numbered as given.
void Pages(const TempDir& dir, const std::string& folder, std::initializer_list<int> numbers) {
  // MakeDirs runs outside the loop, so the folder exists before the first file goes into it and
  // would exist even for an empty list.
  dir.MakeDirs(folder);
  for (const int number : numbers) {
    char name[32];
    // The slash is part of the name, so folder + name is a whole path. "%06d" pads with zeros: 3
    // becomes "/000003.pdg", and that leading zero is what makes PageNumberOf count the file as a
    // numbered page.
    std::snprintf(name, sizeof name, "/%06d.pdg", number);
    dir.Write(folder + name, "x");
  }
}

// Writes what the book says about itself, which may contradict its folder: pages is a claim, not a
// count. The text is turned into code page 936 before it is written. An ssNumber of "0" stands for
// no number; Fine, Counted, TitleA and TitleB all carry it, and none of them is expected as an SS
// duplicate.
void BookInfo(const TempDir& dir, const std::string& folder, const std::string& title,
              const std::string& pages, const std::string& ssNumber) {
  dir.Write(folder + "/bookinfo.dat",
            test::Gbk("[General Information]\r\n书名=" + title +
                      "\r\n作者=Foldwren\r\n页数=" + pages + "\r\nSS号=" + ssNumber + "\r\n"));
}

// One line per problem: kind, folder relative to the temporary folder, detail.
std::vector<std::string> Lines(const TempDir& dir, const CollectionCheck& check) {
  std::vector<std::string> lines;
  for (const Problem& problem : check.problems) {
    std::string folder = problem.folder;
    // The temporary path differs between runs, so "R" stands in for it and the expected lines can
    // be fixed text. This has to come before the backslashes are turned, because the path may
    // itself hold backslashes and would no longer match afterwards.
    if (folder.starts_with(dir.path())) folder = "R" + folder.substr(dir.path().size());
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::string detail = problem.detail;
    // A detail can hold several paths, as the twins of a duplicate do, so each occurrence is
    // replaced, not just one at the front as for the folder. The search starts over after each
    // replacement and ends when the path is gone.
    for (std::size_t at; (at = detail.find(dir.path())) != std::string::npos;) {
      detail.replace(at, dir.path().size(), "R");
    }
    std::replace(detail.begin(), detail.end(), '\\', '/');
    lines.push_back(std::string(KindName(problem.kind)) + " " + folder + " " + detail);
  }
  return lines;
}

TEST(PageNumberOf, NumbersOnlyZeroFollowedByDigits) {
  // A result of 0 means that the name is no numbered page. "000157.PDG" gives 157, as the
  // extension's case does not matter; "1.pdg" gives 0 for want of the leading zero, "00012a.pdg"
  // for the letter behind the digits, and "0000.pdg" because zero is no page number.
  const std::pair<const char*, std::uint64_t> cases[] = {
      {"000001.pdg", 1},
      {"000157.PDG", 157},
      {"01000000000.pdg", 1000000000},
      {"0000.pdg", 0},
      {"0.pdg", 0},
      {"0abc.pdg", 0},
      {"00012a.pdg", 0},
      {"1.pdg", 0},
      {"0999999999999999999.pdg", 999999999999999999},
      // More digits than any book has, and than would fit.
      {"09999999999999999999.pdg", 0},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(PageNumberOf(name), number) << name;
}

// Feeds bare names to the surveyor in the order given; no files exist, which is why sizes are off.
// The "0" put in front makes the names count: 10 becomes "010.pdg".
PageSurvey Survey(std::initializer_list<std::uint64_t> numbers) {
  PageSurveyor surveyor({.numbers = true, .sizes = false});
  for (const std::uint64_t number : numbers) {
    surveyor.Add("0" + std::to_string(number) + ".pdg");
  }
  return surveyor.Finish();
}

TEST(PageSurveyor, ListsTheNumbersMissingFromOneToTheHighest) {
  // 9 arrives before 6, so the result may not depend on the order of the names. Sorted, the pages
  // are 1, 2, 3, 5, 6, 9, 10, which leaves 4 alone and 7 to 8 as two ranges, both ends included.
  const PageSurvey gaps = Survey({1, 2, 3, 5, 9, 6, 10});
  EXPECT_EQ(gaps.lowest, 1u);
  EXPECT_EQ(gaps.missing, (std::vector<PageRange>{{4, 4}, {7, 8}}));
  EXPECT_EQ(gaps.missingRanges, 2u);

  // Gaps are counted from page 1, not from the lowest page found: with 2 and 3 present, page 1 is
  // missing.
  const PageSurvey fromTwo = Survey({2, 3});
  EXPECT_EQ(fromTwo.lowest, 2u);
  EXPECT_EQ(fromTwo.missing, (std::vector<PageRange>{{1, 1}}));

  // A number seen twice neither opens nor closes a gap, and a survey without pages has no highest
  // number to count up to.
  EXPECT_TRUE(Survey({1, 2, 2, 3}).missing.empty());
  EXPECT_TRUE(Survey({}).missing.empty());
}

TEST(PageSurveyor, AHugeNumberOrThousandsOfGapsCostOnlyTheListedRanges) {
  // The gap is held as one pair of ends, 2 and 999999999, not as a list of its numbers.
  const PageSurvey far = Survey({1, 1000000000});
  EXPECT_EQ(far.missing, (std::vector<PageRange>{{2, 999999999}}));

  PageSurveyor surveyor({.numbers = true, .sizes = false});
  // The odd numbers 1 to 4999 are 2500 pages with one even number missing between each two
  // neighbours, hence 2499 ranges.
  for (int number = 1; number <= 5000; number += 2) {
    surveyor.Add("0" + std::to_string(number) + ".pdg");
  }
  const PageSurvey gaps = surveyor.Finish();
  EXPECT_EQ(gaps.missingRanges, 2499u);
  // The count goes on after the list is full. The last listed range is page 2000, the thousandth
  // even number, so the list keeps the lowest gaps. ASSERT stops the test here on a wrong size,
  // before back() could be called on an empty list.
  ASSERT_EQ(gaps.missing.size(), kListedMissingRanges);
  EXPECT_EQ(gaps.missing.back(), (PageRange{2000, 2000}));
}

// A tree with every kind of problem of a walk, and books without any.
class CollectionCheckTest : public ::testing::Test {
 protected:
  // Each folder is built to show one kind of problem and no other. Gap lacks 3, 5 and 6; Counted
  // claims 250 pages and holds 2; SsA and SsB share a number but neither title nor page count;
  // TitleA and TitleB share title and page count but have no SS number. A page added to one of
  // them can change the expected lines of several tests.
  void SetUp() override {
    Pages(dir_, "books/Fine", {1, 2, 3});
    BookInfo(dir_, "books/Fine", "好书", "3", "0");
    Pages(dir_, "books/Gap", {1, 2, 4, 7, 8});
    Pages(dir_, "books/FromTwo", {2, 3, 4});
    Pages(dir_, "books/Empty", {1, 2});
    // Written directly, as Pages gives each file one byte. The empty file still counts as page 3,
    // so Empty shows no gap.
    dir_.Write("books/Empty/000003.pdg", "");
    Pages(dir_, "books/Counted", {1, 2});
    BookInfo(dir_, "books/Counted", "计数", "250", "0");
    // Sub holds a book but no page files of its own. It is not counted as a book, and the catalog
    // test below uses it as a recorded folder without pages.
    Pages(dir_, "books/Sub/SsA", {1});
    BookInfo(dir_, "books/Sub/SsA", "甲", "1", "12345678");
    Pages(dir_, "books/SsB", {1, 2});
    BookInfo(dir_, "books/SsB", "乙", "2", "12345678");
    Pages(dir_, "books/TitleA", {1, 2, 3, 4});
    BookInfo(dir_, "books/TitleA", "红楼梦", "4", "0");
    // This twin lies under the second root, so finding it proves that duplicates are searched for
    // across the book directories together.
    Pages(dir_, "other/TitleB", {1, 2, 3, 4});
    BookInfo(dir_, "other/TitleB", "红楼梦", "4", "0");
  }

  CollectionCheck Check(std::optional<CheckedCatalog> catalog = std::nullopt, unsigned jobs = 1,
                        bool sizes = true) {
    CheckRequest request;
    request.bookDirectories = {dir_ / "books", dir_ / "other"};
    request.catalog = std::move(catalog);
    request.jobs = jobs;
    request.pageSizes = sizes;
    return CheckCollection(request);
  }

  // Lets tests write urls as "R/books/..." and puts the temporary path in place of the R; the
  // slash stays as the separator. It is the reverse of what Lines does to the results.
  CheckedCatalog Catalog(StringList lines) {
    for (std::string& line : lines) {
      for (std::size_t at; (at = line.find("R/")) != std::string::npos;) {
        line.replace(at, 1, dir_.path());
      }
    }
    // The second member is the function that turns a record's url into a folder path for the
    // check.
    return {std::move(lines), [](std::string_view url) { return Native(url); }};
  }

  TempDir dir_;
};

TEST_F(CollectionCheckTest, FindsEachKindOnceInWalkOrderGroupedByKind) {
  const CollectionCheck check = Check();
  // Kinds follow one another in a fixed order, and within a kind the folders are in walk order, so
  // FromTwo stands before Gap although SetUp makes it later. A duplicate gives one line for each
  // book of the pair, each naming the other.
  EXPECT_EQ(Lines(dir_, check),
            (std::vector<std::string>{
                "missing-pages R/books/FromTwo numbered from 2; missing 1",
                "missing-pages R/books/Gap missing 3, 5–6",
                "empty-pages R/books/Empty 1 empty page file: 000003.pdg",
                "page-count R/books/Counted bookinfo.dat gives 250 pages, the folder holds 2",
                "duplicate R/books/SsB same SS number 12345678 as: R/books/Sub/SsA",
                "duplicate R/books/Sub/SsA same SS number 12345678 as: R/books/SsB",
                "duplicate R/books/TitleA probably the same book (same title, 4 pages) as: "
                "R/other/TitleB",
                "duplicate R/other/TitleB probably the same book (same title, 4 pages) as: "
                "R/books/TitleA",
            }));
  // One count per kind, in the order of the lines above: 2 with missing pages, 1 with empty pages,
  // 1 with a wrong page count, 4 duplicates. The last two kinds compare with a catalog and stay 0
  // without one.
  EXPECT_EQ(check.counts, (std::array<std::size_t, kProblemKinds>{2, 1, 1, 4, 0, 0}));
  EXPECT_EQ(check.totals.books, 9u);
  EXPECT_EQ(check.problems[0].title, "FromTwo");  // no bookinfo.dat: the folder's name
  EXPECT_EQ(check.problems[6].title, "红楼梦");
  EXPECT_EQ(check.problems[1].chineseDetail, "缺3, 5–6");
  EXPECT_EQ(check.problems[0].chineseDetail, "从2起编号；缺1");
}

TEST_F(CollectionCheckTest, TheSameForAnyNumberOfJobs) {
  // 64 jobs are far more than the nine books, so books may finish in any order; the lines must
  // still come out as with one job.
  EXPECT_EQ(Lines(dir_, Check(std::nullopt, 64)), Lines(dir_, Check(std::nullopt, 1)));
}

TEST_F(CollectionCheckTest, WithoutSizesNoEmptyPageIsLookedFor) {
  // The empty 000003.pdg is still there, but without sizes it looks like any other page. Gaps come
  // from the names alone, so both are still found.
  const CollectionCheck check = Check(std::nullopt, 1, false);
  EXPECT_EQ(check.counts[static_cast<std::size_t>(ProblemKind::kEmptyPages)], 0u);
  EXPECT_EQ(check.counts[static_cast<std::size_t>(ProblemKind::kMissingPages)], 2u);
}

TEST_F(CollectionCheckTest, AgainstACatalogGoneAndMissingRecordsAndItsOwnTitlesAndSsNumbers) {
  // No duplicate is left here, since the catalog overrides bookinfo.dat: SsB now has 87654321
  // where SsA has 12345678, and TitleA is called 水浒 where TitleB is 红楼梦. The record of Counted
  // gives the right 2 pages, yet its page-count line stays, because that one compares with
  // bookinfo.dat.
  const CollectionCheck check = Check(Catalog({
      "好书|R/books/fine|3||0||",  // letter case aside, as the reader's file system
      "甲|R/books/Sub/SsA|1||12345678||",
      "乙|R/books/SsB|2||87654321||",  // the catalog's SS number wins
      "水浒|R/books/TitleA|4||0||",    // and its title
      "红楼梦|R/other/TitleB|4||0||", "计数|R/books/Counted|2||0||", "走失|R/books/Lost|10||0||",
      "空|R/books/Sub|10||0||",  // a folder without pages
  }));
  EXPECT_EQ(Lines(dir_, check),
            (std::vector<std::string>{
                "missing-pages R/books/FromTwo numbered from 2; missing 1",
                "missing-pages R/books/Gap missing 3, 5–6",
                "empty-pages R/books/Empty 1 empty page file: 000003.pdg",
                "page-count R/books/Counted bookinfo.dat gives 250 pages, the folder holds 2",
                "book-gone R/books/Lost folder not found",
                "book-gone R/books/Sub no page files in the folder",
                "not-in-catalog R/books/Empty not in the catalog",
                "not-in-catalog R/books/FromTwo not in the catalog",
                "not-in-catalog R/books/Gap not in the catalog",
            }));
  EXPECT_EQ(check.problems[4].title, "走失");
  // Records are numbered from 0: the line of Lost is the seventh, so its index is 6. A folder that
  // is not in the catalog has no record, and its title falls back to the folder's name.
  EXPECT_EQ(check.problems[4].record, 6u);
  EXPECT_EQ(check.problems[3].record, 5u);
  EXPECT_EQ(check.problems[6].record, std::nullopt);
  EXPECT_EQ(check.problems[6].title, "Empty");
}

TEST_F(CollectionCheckTest, TheBooksOfACatalogEachReadOnItsOwn) {
  // No book directories are set: the folders come from the records alone, so Empty or FromTwo,
  // which no record names, are not reported.
  CheckRequest request;
  request.catalog = Catalog({
      "|R/books/Gap|5||0||",
      "甲|R/books/Sub/SsA|1||12345678||",
      "乙|R/books/SsB|2||12345678||",
      "走失|R/books/Lost|10||0||",
  });
  const CollectionCheck check = CheckCatalogBooks(request);
  // Within a kind the order is that of the records, so SsA stands before SsB, the reverse of the
  // walk's order.
  EXPECT_EQ(Lines(dir_, check), (std::vector<std::string>{
                                    "missing-pages R/books/Gap missing 3, 5–6",
                                    "duplicate R/books/Sub/SsA same SS number 12345678 as: "
                                    "R/books/SsB",
                                    "duplicate R/books/SsB same SS number 12345678 as: "
                                    "R/books/Sub/SsA",
                                    "book-gone R/books/Lost folder not found",
                                }));
  EXPECT_EQ(check.problems[1].record, 1u);
  // The record's title is empty and the folder has no bookinfo.dat, so the folder's name is used.
  // Lost is not counted among the books, as its folder does not exist.
  EXPECT_EQ(check.problems[0].title, "Gap");
  EXPECT_EQ(check.totals.books, 3u);
}

TEST(CollectionCheck, ADuplicateLineNamesTenTwinsAndCountsTheRest) {
  TempDir dir;
  // Thirteen folders, 100 to 112, with one page each; the records below give them one title, so
  // each book has twelve twins.
  for (int i = 0; i < 13; ++i) Pages(dir, "books/" + std::to_string(100 + i), {1});
  CheckRequest request;
  request.bookDirectories = {dir / "books"};
  // The lines hold real paths already, so the url is handed back as it is.
  request.catalog = CheckedCatalog{{}, [](std::string_view url) { return std::string(url); }};
  for (int i = 0; i < 13; ++i) {
    request.catalog->lines.push_back("同名|" + (dir / ("books/" + std::to_string(100 + i))) +
                                     "|1||0||");
  }
  const CollectionCheck check = CheckCollection(request);
  ASSERT_EQ(check.counts[static_cast<std::size_t>(ProblemKind::kDuplicate)], 13u);
  // The first book names its twins 101 to 110 and counts 111 and 112 as "2 more". The Chinese text
  // gives the number of all twins instead, 12.
  EXPECT_TRUE(check.problems[0].detail.ends_with((dir / "books/110") + " and 2 more"))
      << check.problems[0].detail;
  EXPECT_TRUE(check.problems[0].chineseDetail.ends_with("等12个"));
}

TEST(CheckCsv, TitlesThenOneRowPerProblemInChinese) {
  // The result is filled by hand, so no folder is read and the test depends on the CSV text alone.
  CollectionCheck check;
  check.problems.push_back(
      {ProblemKind::kMissingPages, "/b/A", "甲, 乙", "missing 3", "缺3", std::nullopt});
  check.problems.push_back(
      {ProblemKind::kBookGone, "/b/B", "丙", "folder not found", "文件夹不存在", 4});
  // The title with a comma is quoted, the other fields are not. The Chinese detail is the one
  // written; the English detail and the record number do not appear. The mark in front tells a
  // spreadsheet that the text is UTF-8.
  EXPECT_EQ(CheckCsv(check),
            "\xEF\xBB\xBF"
            "问题,书名,文件夹,详情\r\n"
            "缺页,\"甲, 乙\",/b/A,缺3\r\n"
            "书已不在,丙,/b/B,文件夹不存在\r\n");
}

}  // namespace
}  // namespace shelvix
