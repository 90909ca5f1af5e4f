// The find bar's match rules and the grid's sort, on records without a form.

#include "editor/shown_rows.h"

#include <gtest/gtest.h>

#include "editor/row_filter.h"

namespace shelvix::editor {
namespace {

CatalogRecord Row(std::string a, std::string b = "", std::string c = "", std::string d = "",
                  std::string e = "", std::string f = "") {
  return {std::move(a), std::move(b), std::move(c), std::move(d), std::move(e), std::move(f)};
}

const CatalogRecords kRecords = {
    Row("Python编程", "Z:\\b\\Python", "300", "Guido", "12345678", "2003"),
    Row("中国通史", "Z:\\b\\TongShi", "1200", "", "0", ""),
    Row("ÉLAN vital", "Z:\\b\\élan", "45", "Bergson", "", "1907"),
    Row("史记", "Z:\\b\\史记", "9", "司马迁", "987", ""),
};

std::vector<std::size_t> Shown(std::string_view findText,
                               const CatalogRecords& records = kRecords) {
  ShownRows shown;
  shown.Reset(records);
  shown.SetFindText(records, findText);
  return shown.Records();
}

TEST(FindRows, MatchRules) {
  struct Case {
    std::string_view text;
    std::vector<std::size_t> records;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3}},
      {"   ", {0, 1, 2, 3}},
      // Letters without regard to case, beyond ASCII too; Chinese as typed.
      {"python", {0}},
      {"PYTHON编程", {0}},
      {"élan", {2}},
      {"ÉLAN", {2}},
      {"通史", {1}},
      {"史", {1, 3}},
      // Any field: 地址, 作者, SS号.
      {"tongshi", {1}},
      {"司马", {3}},
      {"987", {3}},
      // Several words must all match, in any fields.
      {"史 司马迁", {3}},
      {"史\u3000司马迁", {3}},
      {"python 1907", {}},
      // A column word holds in its column only.
      {"作者:司马", {3}},
      {"书名:司马", {}},
      {"ss号:123", {0}},
      {"SS号：987", {3}},
      {"页数:9", {3}},
      // A column title alone: that field empty or "0".
      {"作者:", {1}},
      {"SS号:", {1, 2}},
      {"史 日期:", {1, 3}},
      // A blank after the colon: the next word is the column's text.
      {"日期: 史", {}},
      {"作者: 司马", {3}},
      // A word that only looks like one: no such column.
      {"Z:\\b\\史记", {3}},
      {"nothing", {}},
      // A field cannot hold "|", so a word with it matches across none.
      {"Python|Z", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.text), c.records) << c.text;
  }
}

TEST(SortRows, NumbersByValueTextsInPinyinOrderThirdClickRestoresTheFile) {
  const CatalogRecords records = {
      Row("张三", "", "100", "", "20", ""),
      Row("阿里", "", "9", "", "", ""),
      Row("北京", "", "1000", "", "0003", ""),
      Row("周", "", "x", "", "3", ""),
      Row("安", "", "09", "", "100000000000000000000", ""),
  };
  struct Case {
    std::size_t column;
    int clicks;
    std::vector<std::size_t> records;
  };
  const Case cases[] = {
      // Numbers by value, leading zeros aside; texts after numbers.
      {2, 1, {1, 4, 0, 2, 3}},
      {2, 2, {3, 2, 0, 1, 4}},
      {2, 3, {0, 1, 2, 3, 4}},
      // Longer than any machine number; "0003" and "3" are one value, in
      // the file's order both ways; the empty field after numbers.
      {4, 1, {2, 3, 0, 4, 1}},
      {4, 2, {1, 4, 0, 2, 3}},
      // Chinese by pinyin: a li, an, bei jing, zhang san, zhou; by code
      // point it would be 北 安 张 周 阿.
      {0, 1, {1, 4, 2, 0, 3}},
  };
  for (const Case& c : cases) {
    ShownRows shown;
    shown.Reset(records);
    for (int i = 0; i < c.clicks; ++i) shown.ClickTitle(records, c.column);
    EXPECT_EQ(shown.Records(), c.records) << c.column << " " << c.clicks;
    EXPECT_EQ(shown.SortColumn().has_value(), c.clicks < 3);
  }
}

TEST(SortRows, DigitsThenLatinThenChineseAsWindowsOrdersThem) {
  const CatalogRecords records = {Row("北京"), Row("Python编程"), Row("阿Q正传"), Row("1984"),
                                  Row("apple")};
  ShownRows shown;
  shown.Reset(records);
  shown.ClickTitle(records, 0);
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{3, 4, 1, 2, 0}));
}

TEST(SortRows, FilterAndSortKeepEachOtherAndANewLoadKeepsBoth) {
  ShownRows shown;
  shown.Reset(kRecords);
  shown.ClickTitle(kRecords, 2);  // 页数: 9, 45, 300, 1200
  shown.SetFindText(kRecords, "史");
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{3, 1}));
  shown.ClickTitle(kRecords, 2);
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{1, 3}));
  const CatalogRecords other = {Row("史A", "", "5"), Row("B"), Row("史C", "", "50")};
  shown.Reset(other);
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{2, 0}));
  EXPECT_EQ(shown.FindText(), "史");
}

TEST(SortRows, AChangedCellCountsAtTheNextFilterOrSortNotBefore) {
  CatalogRecords records = kRecords;
  ShownRows shown;
  shown.Reset(records);
  shown.SetFindText(records, "作者:");
  ASSERT_EQ(shown.Records(), (std::vector<std::size_t>{1}));
  records[1].Field(CatalogField::author) = "吕思勉";
  shown.CellChanged(records, 1, 3);
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{1}));
  shown.SetFindText(records, "作者:吕");
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{1}));
  shown.SetFindText(records, "");
  records[2].Field(CatalogField::author) = "钱穆";
  shown.CellChanged(records, 2, 3);
  shown.ClickTitle(records, 3);
  records[0].Field(CatalogField::author) = "阿";  // a: before lü, qian and si
  shown.CellChanged(records, 0, 3);
  shown.ClickTitle(records, 3);  // descending, by the new text
  EXPECT_EQ(shown.Records(), (std::vector<std::size_t>{3, 2, 1, 0}));
}

}  // namespace
}  // namespace shelvix::editor
