// A catalog through a spreadsheet and back: the export and import commands
// of shelvix-cli on files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/cli.h"
#include "editor/loaded_catalog.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The columns stand in the order of a record's first six fields, so an exported row reads like the
// catalog line with commas for bars.
constexpr std::string_view kHeader = "书名,地址,页数,作者,SS号,日期\r\n";

// The catalog files of a reader: code page 936, CR LF.
class CatalogCsvTest : public testing::Test {
 protected:
  // Takes UTF-8 so that the tests stay readable, and writes over the catalog of an earlier case.
  // The result is the path to hand to a command.
  std::string Catalog(std::string_view utf8Lines) {
    return dir.Write("bkList.dat", Gbk(utf8Lines));
  }
  // The bytes are written as given, without a mark or a change of encoding, so that a case can
  // choose either.
  std::string CsvFile(std::string_view bytes) { return dir.Write("books.csv", bytes); }

  struct Result {
    int code;
    std::string out;
    std::string err;
  };
  // Runs the command in this process with string streams in place of the console, so the exit
  // code, the output and the messages can each be compared exactly. args begins with the command's
  // name, not the program's.
  Result Cli(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
  }

  TempDir dir;
};

// Each record has something that a careless trip would lose: a comma and quotes in a title, a
// space before a url, text behind the sixth field, an empty title with empty fields.
constexpr std::string_view kCatalog =
    "射雕|Z:\\b\\射雕|300||0||\r\n"
    "Say, \"Hi\"| Z:\\b\\Hi|12|A, B|123|2003|\r\n"
    "天龙|Z:\\b\\天龙|420|金庸|0|2004|多余|\r\n"
    "|Z:\\b\\无名|1||||\r\n";

TEST_F(CatalogCsvTest, AnUneditedCatalogGoesThroughASpreadsheetByteForByte) {
  const std::string catalog = Catalog(kCatalog);
  const std::string before = ReadBytes(catalog);
  const std::string csv = dir / "books.csv";
  const Result exported = Cli({"export", catalog, csv});
  EXPECT_EQ(exported.code, cli::kExitOk) << exported.err;
  // Six fields are exported, so 多余 behind the sixth is not in the CSV text. Fields with a comma, a
  // quote or a space in front are quoted, and a quote inside is doubled. The space before Z:\b\Hi
  // has to survive, or the row would come back with another url.
  EXPECT_EQ(ReadBytes(csv), std::string(kBom) + std::string(kHeader) +
                                "射雕,Z:\\b\\射雕,300,,0,\r\n"
                                "\"Say, \"\"Hi\"\"\",\" Z:\\b\\Hi\",12,\"A, B\",123,2003\r\n"
                                "天龙,Z:\\b\\天龙,420,金庸,0,2004\r\n"
                                ",Z:\\b\\无名,1,,,\r\n");
  // The CSV file lacks 多余, yet the catalog must be the same bytes afterwards: an import changes
  // fields in the existing lines and does not build the lines anew from the rows.
  const Result imported = Cli({"import", csv, catalog});
  EXPECT_EQ(imported.code, cli::kExitOk) << imported.err;
  EXPECT_EQ(imported.out, "0 records changed, 0 rows matched none, catalog " + catalog + "\n");
  EXPECT_EQ(ReadBytes(catalog), before);
}

TEST_F(CatalogCsvTest, ImportTakesBackFourFieldsOfMatchedRowsAndKeepsTheRest) {
  struct Case {
    std::string name;
    std::string csv;
    std::string catalog;  // as UTF-8
    // Counts records whose line differs after the import, not rows that found a record.
    std::size_t changed;
    std::string err;
  };
  const std::string header(kHeader);
  // In the first case 999 against 300 and 1 against 420 make the two rows that differ in 页数. In
  // the second the title row loses its CR LF to take one more column; z:\B\无名 still finds its
  // record, and its empty 页数 differs from 1. The unknown url is in row 3, as the title row is row
  // 1, and is not counted as differing. A file without a 页数 column gives no such message.
  const Case cases[] = {
      {"fields taken back, 页数 and the text behind the sixth field kept",
       header + "射雕英雄传,Z:\\b\\射雕,999,金庸,11,1957\r\n天龙,Z:\\b\\天龙,1,金庸,22,2004\r\n",
       "射雕英雄传|Z:\\b\\射雕|300|金庸|11|1957|\r\n"
       "Say, \"Hi\"| Z:\\b\\Hi|12|A, B|123|2003|\r\n"
       "天龙|Z:\\b\\天龙|420|金庸|22|2004|多余|\r\n"
       "|Z:\\b\\无名|1||||\r\n",
       2, "2 rows differ in 页数, which is counted from the book's folder and not taken back\n"},
      {"urls letter case aside; columns found by their titles; unknown urls told",
       header.substr(0, header.size() - 2) + ",备注\r\n" +
           "X,z:\\B\\无名,,作者甲,,,note\r\nY,Z:\\b\\nowhere,,,,,\r\n",
       "射雕|Z:\\b\\射雕|300||0||\r\n"
       "Say, \"Hi\"| Z:\\b\\Hi|12|A, B|123|2003|\r\n"
       "天龙|Z:\\b\\天龙|420|金庸|0|2004|多余|\r\n"
       "X|Z:\\b\\无名|1|作者甲|||\r\n",
       1,
       "row 3: no record with url Z:\\b\\nowhere\n"
       "1 row differs in 页数, which is counted from the book's folder and not taken back\n"},
      {"a file with only some columns changes only those", "地址,作者\r\nZ:\\b\\射雕,金庸\r\n",
       "射雕|Z:\\b\\射雕|300|金庸|0||\r\n"
       "Say, \"Hi\"| Z:\\b\\Hi|12|A, B|123|2003|\r\n"
       "天龙|Z:\\b\\天龙|420|金庸|0|2004|多余|\r\n"
       "|Z:\\b\\无名|1||||\r\n",
       1, ""},
      {"a spreadsheet's GBK file without a byte-order mark",
       Gbk("地址,作者\r\nZ:\\b\\射雕,金庸\r\n"),
       "射雕|Z:\\b\\射雕|300|金庸|0||\r\n"
       "Say, \"Hi\"| Z:\\b\\Hi|12|A, B|123|2003|\r\n"
       "天龙|Z:\\b\\天龙|420|金庸|0|2004|多余|\r\n"
       "|Z:\\b\\无名|1||||\r\n",
       1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, as the import before has changed it.
    const std::string catalog = Catalog(kCatalog);
    const Result result = Cli({"import", CsvFile(c.csv), catalog});
    EXPECT_EQ(result.code, cli::kExitOk) << result.err;
    EXPECT_EQ(ReadBytes(catalog), Gbk(c.catalog));
    // The output begins with the number of changed records, so the text up to the first space is
    // that number.
    EXPECT_EQ(result.out.substr(0, result.out.find(' ')), std::to_string(c.changed));
    EXPECT_EQ(result.err, c.err);
  }
}

// An import changes the fields it takes back and nothing else: the lines of
// other records keep their bytes, every line its line end, a changed line
// what stands behind its sixth field. "億" is written with the byte of "|"
// as its second; a lone \x81 before a line end is no character, and stays.
TEST_F(CatalogCsvTest, ImportKeepsEveryByteItDoesNotChange) {
  const std::string oddEnd = "\x81\r\n";
  // The lines end in LF, CR LF, a lone CR or, for the last, nothing at all, and one is empty. An
  // import that split the text and joined it with a single line end would fail here.
  const std::string catalog = dir.Write("bkList.dat", Gbk("億|Z:\\a|1||0||\n"
                                                          "B|Z:\\b|2||0||more|\r\n"
                                                          "\n"
                                                          "E|Z:\\e|5||0||") +
                                                          oddEnd + Gbk("F|Z:\\f|6||0||") + oddEnd +
                                                          Gbk("C|Z:\\c|3|||\r"
                                                              "億D|Z:\\億|4"));
  // Six rows match but three change a record: those for b, 億 and f. The rows for c, a and e bring
  // an empty author where the record has none, so their lines must not be touched.
  const Result result = Cli({"import",
                             CsvFile("地址,作者\r\nZ:\\b,甲\r\nZ:\\c,\r\nZ:\\億,乙\r\nZ:\\a,\r\n"
                                     "Z:\\e,\r\nZ:\\f,丙\r\n"),
                             catalog});
  EXPECT_EQ(result.code, cli::kExitOk) << result.err;
  EXPECT_EQ(result.out, "3 records changed, 0 rows matched none, catalog " + catalog + "\n");
  // The last record has three fields. To take an author it is filled up to six, each closed by a
  // bar: "4" becomes "4|乙|||". The record of c is short too but stays so, since nothing in it
  // changes.
  EXPECT_EQ(ReadBytes(catalog), Gbk("億|Z:\\a|1||0||\n"
                                    "B|Z:\\b|2|甲|0||more|\r\n"
                                    "\n"
                                    "E|Z:\\e|5||0||") +
                                    oddEnd + Gbk("F|Z:\\f|6|丙|0||") + oddEnd +
                                    Gbk("C|Z:\\c|3|||\r"
                                        "億D|Z:\\億|4|乙|||"));
}

TEST_F(CatalogCsvTest, ARefusedFileWritesNothing) {
  struct Case {
    std::string csv;
    std::string message;
  };
  const std::string header(kHeader);
  const Case cases[] = {
      {header + "射雕,Z:\\b\\射雕,300,\"金|庸\",0,\r\n",
       "CSV文件第2行的作者含有“|”或换行，书目不能保存它."},
      {header + "射雕,Z:\\b\\射雕,300,,0,\r\n天龙,Z:\\b\\天龙,420,,0,\"2004\r\n05\"\r\n",
       "CSV文件第3行的日期含有“|”或换行，书目不能保存它."},
      {header + "射雕,Z:\\b\\射雕,300,,0,\r\n\"天龙,Z:\\b\\天龙,420,,0,\r\n",
       "CSV文件第3行的引号没有结束."},
      {header + "射雕,Z:\\b\\射雕,300,,0\r\n", "CSV文件第2行有5列，标题行有6列."},
      {"书名,作者\r\n射雕,金庸\r\n", "CSV文件第1行没有“地址”一列."},
      {"", "CSV文件第1行没有“地址”一列."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    const std::string catalog = Catalog(kCatalog);
    const std::string before = ReadBytes(catalog);
    const Result result = Cli({"import", CsvFile(c.csv), catalog});
    EXPECT_EQ(result.code, cli::kExitError);
    EXPECT_EQ(result.err, c.message + "\n");
    // One bad row refuses the whole file: the good rows before it are not written either.
    EXPECT_EQ(ReadBytes(catalog), before);
  }
}

TEST_F(CatalogCsvTest, ABookListedTwiceTakesTheRowsOfItsUrlInTurn) {
  const std::string catalog = Catalog("A|Z:\\a|1||||\r\nA2|Z:\\a|2||||\r\n");
  // Rows for one url are given to its records in order, letter case aside: 甲 goes to the first
  // record and 乙, under Z:\A, to the second. The third row finds no record left and is told like
  // an unknown url, as row 4 because the title row counts.
  const Result result =
      Cli({"import", CsvFile("地址,作者\r\nZ:\\a,甲\r\nZ:\\A,乙\r\nZ:\\a,丙\r\n"), catalog});
  EXPECT_EQ(ReadBytes(catalog), Gbk("A|Z:\\a|1|甲|||\r\nA2|Z:\\a|2|乙|||\r\n"));
  EXPECT_EQ(result.err, "row 4: no record with url Z:\\a\n");
  EXPECT_EQ(result.out, "2 records changed, 1 row matched none, catalog " + catalog + "\n");
}

TEST_F(CatalogCsvTest, UsageAndMissingFiles) {
  // One operand too few, one too many, and an option that does not exist: each is a mistake in the
  // call and gives another exit code than a file that fails.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"export", "a"},
                                               {"import", "a", "b", "c"},
                                               {"export", "-x", "a", "b"}}) {
    EXPECT_EQ(Cli(args).code, cli::kExitUsage) << testing::PrintToString(args);
  }
  const Result missing = Cli({"export", dir / "none.dat", dir / "out.csv"});
  EXPECT_EQ(missing.code, cli::kExitError);
  EXPECT_NE(missing.err.find("Cannot open file"), std::string::npos);
  // A failed export leaves no CSV file behind.
  EXPECT_FALSE(std::filesystem::exists(test::FsPath(dir / "out.csv")));
}

// An export's CSV file goes over nothing but an earlier export, and a file
// the export wrote is never read as a catalog: the operands in import's
// order, or the catalog given twice, would otherwise put CSV text over the
// catalog.
TEST_F(CatalogCsvTest, NoCommandPutsCsvTextOverACatalogOrReadsACsvFileAsOne) {
  const std::string catalog = Catalog(kCatalog);
  const std::string catalogBytes = ReadBytes(catalog);
  const std::string csv = dir / "books.csv";
  // The cases below need a file that export itself wrote, so the test stops here without one.
  ASSERT_EQ(Cli({"export", catalog, csv}).code, cli::kExitOk);
  const std::string csvBytes = ReadBytes(csv);
  const std::string other = dir.Write("other.dat", Gbk("甲|Z:\\甲|1||0||\r\n"));
  // A hard link is a second name for the same file. Comparing paths, even tidied ones, would not
  // find that linked.dat is the catalog.
  std::filesystem::create_hard_link(test::FsPath(catalog), test::FsPath(dir / "linked.dat"));
  // Made empty on purpose: it must still be empty after each case, which shows that register wrote
  // nothing before it refused.
  dir.MakeDirs("reader/local");
  const std::string asCatalog = "“" + csv + "”是导出的CSV文件，不是书目.\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The first three exports reach the catalog by the same path, by a path spelled differently and
  // by another link; the fourth aims at a different catalog. The rest hand the CSV file to a
  // command that expects a catalog, and share one message.
  const Case cases[] = {
      {{"export", catalog, catalog}, "“" + catalog + "”就是要导出的书目，不能把CSV写在它上面.\n"},
      {{"export", catalog, dir / "./bkList.dat"},
       "“" + dir / "./bkList.dat" + "”就是要导出的书目，不能把CSV写在它上面.\n"},
      {{"export", catalog, dir / "linked.dat"},
       "“" + dir / "linked.dat" + "”就是要导出的书目，不能把CSV写在它上面.\n"},
      {{"export", catalog, other},
       "“" + other + "”已经存在，不是导出的CSV文件，不能把CSV写在它上面.\n"},
      {{"export", csv, catalog}, asCatalog},
      {{"import", catalog, csv}, asCatalog},
      {{"register", "--reader", dir / "reader", csv}, asCatalog},
      {{"check", "--catalog", csv, dir / "reader"}, asCatalog},
      {{"restore", "--to", catalog, csv}, asCatalog},
  };
  // The files are not set up again between cases, as no case may change them.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result result = Cli(c.args);
    EXPECT_EQ(result.code, cli::kExitError);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadBytes(catalog), catalogBytes);
    EXPECT_EQ(ReadBytes(csv), csvBytes);
    EXPECT_EQ(ReadBytes(other), Gbk("甲|Z:\\甲|1||0||\r\n"));
    EXPECT_TRUE(std::filesystem::is_empty(test::FsPath(dir / "reader/local")));
  }
  // An earlier export is replaced, as is one a spreadsheet gave more columns.
  dir.Write("books.csv", csvBytes.substr(0, kBom.size() + kHeader.size() - 2) + ",备注\r\n");
  // The CSV file now holds just a title row with 备注 added. It still counts as an export, and the
  // new one replaces it whole, so the added column is gone afterwards.
  const Result again = Cli({"export", other, csv});
  EXPECT_EQ(again.code, cli::kExitOk) << again.err;
  EXPECT_EQ(ReadBytes(csv), std::string(kBom) + std::string(kHeader) + "甲,Z:\\甲,1,,0,\r\n");
}

}  // namespace
// A run that died leaves its temporary file beside the catalog; every
// command that reads the catalog removes it once it is stale, also when it
// writes nothing there, and leaves one a live run may still be writing.
TEST_F(CatalogCsvTest, EveryReadOfACatalogRemovesTheStaleTemporaryFilesBesideIt) {
  const std::string catalog = Catalog(kCatalog);
  const std::string csv = dir / "books.csv";
  ASSERT_EQ(Cli({"export", catalog, csv}).code, cli::kExitOk);
  dir.Write("reader/local/liblist.dat", "");
  // The command is kept as a function, because it may run only after the loop has put the two
  // temporary files in place.
  struct Case {
    std::string name;
    std::function<void()> read;
  };
  const Case cases[] = {
      {"register",
       [&] {
         const Result registered = Cli({"register", "--reader", dir / "reader", catalog});
         EXPECT_EQ(registered.code, cli::kExitOk) << registered.err;
       }},
      {"export",
       [&] {
         EXPECT_EQ(Cli({"export", catalog, csv}).code, cli::kExitOk);
       }},
      {"import",
       [&] {
         // This CSV file is the catalog's own export, so the import has nothing to change; the
         // stale file must go all the same.
         EXPECT_EQ(Cli({"import", csv, catalog}).code, cli::kExitOk);
       }},
      {"the grid", [&] { editor::LoadedCatalog().Load(catalog); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are made again in each round, as the command before has removed the stale one.
    // Their names differ from each other just in the last six characters, so it is the age that
    // decides.
    const std::string stale = dir.Write(".bkList.dat.shelvix-aaaaaa", "torn");
    const std::string fresh = dir.Write(".bkList.dat.shelvix-bbbbbb", "being written");
    // Eleven minutes old counts as stale. The other file keeps the time at which it was just
    // written and must stay.
    std::filesystem::last_write_time(
        test::FsPath(stale),
        std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11));
    c.read();
    EXPECT_FALSE(std::filesystem::exists(test::FsPath(stale)));
    EXPECT_TRUE(std::filesystem::exists(test::FsPath(fresh)));
  }
}

}  // namespace shelvix
