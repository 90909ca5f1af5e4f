// The CSV format as spreadsheets read and write it.

#include "formats/csv.h"

#include <gtest/gtest.h>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::Gbk;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

TEST(Csv, FieldsAreQuotedWhereASpreadsheetWouldReadThemOtherwise) {
  struct Case {
    std::string field;
    std::string written;
  };
  // A comma, a quote, a line break, or a space at either end calls for quotes; a space inside does
  // not.
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {" leading", "\" leading\""},
      {"trailing ", "\"trailing \""},
      {"in side", "in side"},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"鲁迅", "鲁迅"},
  };
  // A row of one empty field is no empty line, which would be no row.
  EXPECT_EQ(WriteCsv({{""}, {"a"}}), std::string(kBom) + "\"\"\r\na\r\n");
  EXPECT_EQ(ParseCsv(CsvText(WriteCsv({{""}, {"a"}}))).size(), 2u);
  for (const Case& c : cases) {
    // The second field keeps the row from being a single empty field, so an empty one is written
    // as nothing: the row is ",x".
    const std::string bytes = WriteCsv({{c.field, "x"}});
    EXPECT_EQ(bytes, std::string(kBom) + c.written + ",x\r\n") << c.field;
    const std::vector<CsvRow> rows = ParseCsv(CsvText(bytes));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fields, (std::vector<std::string>{c.field, "x"})) << c.field;
  }
}

TEST(Csv, ReadsAnyLineEndSkipsEmptyLinesAndCountsLinesInQuotedFields) {
  const std::vector<CsvRow> rows = ParseCsv("a,b\n\"1\n2\",3\r\n\r\n4,\"\"\r5,6");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"1\n2", "3"}));
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"4", ""}));
  EXPECT_EQ(rows[3].fields, (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(rows[2].line, 5u);
  EXPECT_EQ(rows[3].line, 6u);
}

TEST(Csv, TheEncodingIsUtf8AfterABomOrWhenValidElseCodePage936) {
  EXPECT_EQ(CsvText(std::string(kBom) + "作者"), "作者");
  EXPECT_EQ(CsvText("作者"), "作者");
  // The code page 936 bytes of this text are not valid UTF-8, which is what leads to the other
  // decoding.
  EXPECT_EQ(CsvText(Gbk("作者,鲁迅")), "作者,鲁迅");
  EXPECT_EQ(CsvText(""), "");
}

TEST(Csv, AMalformedFileIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"a,b\r\n\"x,y\r\n", "CSV文件第2行的引号没有结束"},
      {"a,b\r\n1,2\r\n\"x\"y,2\r\n", "CSV文件第3行的引号后面不是逗号或行尾"},
      {"a,b\r\n1,2,3\r\n", "CSV文件第2行有3列，标题行有2列"},
      {"a,b\r\n\"1\r\n\",2\r\n4\r\n", "CSV文件第4行有1列，标题行有2列"},
  };
  for (const Case& c : cases) {
    try {
      ParseCsv(c.text);
      // Without this the test would pass when nothing is thrown.
      ADD_FAILURE() << c.text;
    } catch (const Error& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace shelvix
