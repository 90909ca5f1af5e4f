// TMainForm against a fake view: every command as the window runs it, with
// the files it reads and writes in a temporary folder.

#include "app/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/form_design.h"
#include "app/form_texts.h"
#include "catalog/start_command.h"
#include "formats/line_file.h"
#include "formats/message_texts.h"
#include "formats/reader_files.h"
#include "formats/record.h"
#include "platform/error.h"
#include "platform/fault_injection.h"
#include "platform/fs.h"
#include "support/environment.h"
#include "support/fake_form_view.h"
#include "support/system_errors.h"
#include "support/temp_dir.h"

namespace shelvix::app {
namespace {

using test::FakeFormView;
using test::Gbk;
using test::Native;
using test::ReadBytes;
using test::TempDir;

// Writes the lines as a GBK file with a break after each, the form the reader's lists and catalogs
// have here, and returns the path that TempDir gives for it.
std::string WriteLines(const TempDir& dir, std::string_view relative, const StringList& lines) {
  return dir.Write(relative, Gbk(JoinLines(lines)));
}

// Flattens the tree for comparison: the level, a blank, then the entry's whole line, such as "1
// 武侠||wx.dat||||". The order is that of the node numbers, so a comparison checks order and nesting
// together.
std::vector<std::string> Texts(const editor::LibraryTree& tree) {
  std::vector<std::string> texts;
  for (editor::TreeNode node = 0; node < tree.size(); ++node) {
    texts.push_back(std::to_string(tree.Level(node)) + " " + tree.Text(node));
  }
  return texts;
}

// Compares the whole line of the entry and not just its title, and takes the first that matches;
// without a match the result is empty.
std::optional<editor::TreeNode> FindEntry(const editor::LibraryTree& tree, std::string_view text) {
  for (editor::TreeNode node = 0; node < tree.size(); ++node) {
    if (tree.Text(node) == text) return node;
  }
  return std::nullopt;
}

// Builds a record from its fields in grid order: 书名, 地址, 页数, 作者, SS号, 日期. Those left out are
// blank.
CatalogRecord Row(std::string a, std::string b = "", std::string c = "", std::string d = "",
                  std::string e = "", std::string f = "") {
  return {std::move(a), std::move(b), std::move(c), std::move(d), std::move(e), std::move(f)};
}

// Runs the form on a fake view, with its files in a temporary folder of the test's own. The view
// and the clock are declared before the form, which is constructed with both. Nothing is loaded at
// the start: a test calls Apply to fill the tree and then Choose to fill the grid.
class MainFormTest : public ::testing::Test {
 protected:
  // A clock that moves a second at each look, so that every report of the
  // walk reaches the progress dialog.
  MainFormTest()
      : form(
            view, [] { return Native("/opt/ssreader"); },
            [this] { return clock += std::chrono::seconds(1); }) {}

  // A local library with two libraries of the reader's own: 小说 with two
  // categories, 历史 with one.
  std::string MakeLocalLibrary() {
    // May be called again within a test: the files below get their first contents back, while
    // files a test added stay.
    const std::string local = dir.MakeDirs("local");
    WriteLines(dir, "local/liblist.dat", {"小说|\\xs\\|a|b|c|d", "历史|\\ls\\||||"});
    WriteLines(dir, "local/xs/bktree.dat", {"武侠||wx.dat||||", "言情||yq.dat||||"});
    WriteLines(dir, "local/ls/bktree.dat", {"古代||gd.dat||||"});
    // Of the three categories only 武侠 gets a catalog file. Several tests rely on 言情 having none,
    // so writing yq.dat here would change what they check.
    WriteLines(dir, "local/xs/wx.dat", {"射雕|Z:\\b\\射雕|300||0||", "天龙|Z:\\b\\天龙|420||0||"});
    return local;
  }

  // "开始" on dir/books, its catalog into the book folder and registered
  // with the reader at dir, no book information written.
  void StartIntoTheReader() {
    view.texts[TextControl::edtBook] = dir / "books";
    view.texts[TextControl::edtSSReader] = dir.path();
    view.checks[CheckBox::cbxBKList] = true;
    view.checks[CheckBox::cbxBookinfo] = false;
    // Cleared so that the notices a test looks at are those of this run alone.
    view.notices.clear();
    form.Button2Click();
  }

  void Apply(const std::string& address) {
    view.texts[TextControl::edtAddr] = address;
    form.btnApplyAddressClick();
  }

  void Choose(std::string_view entry) {
    // The fatal assertion leaves this helper only; the calling test goes on and fails at its own
    // checks.
    const std::optional<editor::TreeNode> node = FindEntry(view.tree, entry);
    ASSERT_TRUE(node) << entry;
    form.tvDirChange(node);
  }

  TempDir dir;
  FakeFormView view;
  StartProgress::Clock::time_point clock;
  TMainForm form;
};

TEST_F(MainFormTest, FormShowFillsTheReaderFieldsTextsAndBringsTheFirstTabToFront) {
  form.FormShow();
  EXPECT_EQ(view.gridTitles,
            (std::vector<std::string_view>{"书名", "地址", "页数", "作者", "SS号", "日期"}));
  EXPECT_EQ(view.Text(TextControl::edtSSReader), Native("/opt/ssreader"));
  EXPECT_EQ(view.Text(TextControl::edtAddr), Native("/opt/ssreader/local"));
  EXPECT_EQ(view.Text(TextControl::memHelp), HelpText());
  EXPECT_EQ(view.Text(TextControl::memHistory), HistoryText());
  EXPECT_EQ(view.activePage, Page::tsCatalog);
  EXPECT_TRUE(view.errors.empty());
  // Showing the window fills in the address but does not apply it; the tree stays empty until the
  // user does.
  EXPECT_TRUE(view.tree.empty());
}

TEST(MainFormShow, ARecordedPathWithTrailingSeparatorKeepsItBeforeLocal) {
  FakeFormView view;
  TMainForm form(view, [] { return Native("/opt/ssreader/"); });
  form.FormShow();
  // The separator and "local" are appended to the path as it was recorded, so a path that ends in
  // a separator gets two in a row.
  EXPECT_EQ(view.Text(TextControl::edtAddr), Native("/opt/ssreader//local"));
}

TEST(MainFormShow, TheAddressSpellsLocalAsTheFolderThatIsThere) {
  TempDir dir;
  // The folder is written with a capital L. Where names are case sensitive, an address ending in
  // "local" would not be found, so the form has to take the spelling on disk.
  dir.MakeDirs("R/Local");
  FakeFormView view;
  TMainForm form(view, [&] { return dir / "R"; });
  form.FormShow();
#ifdef _WIN32
  // The file system finds "Local" by this name itself.
  EXPECT_EQ(view.Text(TextControl::edtAddr), dir / "R/local");
#else
  EXPECT_EQ(view.Text(TextControl::edtAddr), dir / "R/Local");
#endif
}

TEST(MainFormShow, AnUnreadableReaderPathStopsAfterTheGridTitles) {
  FakeFormView view;
  // The reader path is asked for after the grid titles are set and before the other texts. The
  // exception ends FormShow at that point, so the address and the page in front keep their
  // design-time values.
  TMainForm form(view, []() -> std::string { throw Error("Invalid data type for 'Path'"); });
  form.FormShow();
  EXPECT_EQ(view.errors, std::vector<std::string>{"Invalid data type for 'Path'"});
  EXPECT_EQ(view.gridTitles.size(), editor::kGridColumns);
  EXPECT_EQ(view.Text(TextControl::edtSSReader), "");
  EXPECT_EQ(view.Text(TextControl::edtAddr), kDesignTimeAddress);
  EXPECT_EQ(view.Text(TextControl::memHelp), "");
  EXPECT_EQ(view.Text(TextControl::memHistory), "");
  EXPECT_EQ(view.activePage, Page::tsDirEdit);
}

// The message's last character decides: one that sorts above "." gets a period. "5" and a letter
// sort above it; ")", ",", a blank and "'" sort below, and "." equals it, so these stay bare. A
// full-width mark counts as its ASCII form, which is why "！" gets none while "？" does. An empty
// message stays empty.
TEST(MainFormErrorBox, APeriodFollowsMessagesEndingAboveThePeriod) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"Stream write error", "Stream write error."},
      {"code 5", "code 5."},
      {"目录", "目录."},
      {"ends.", "ends."},
      {"ends)", "ends)"},
      {"ends,", "ends,"},
      {"ends ", "ends "},
      {"Invalid data type for 'Path'", "Invalid data type for 'Path'"},
      // A Chinese system message ends a sentence of its own; the full-width
      // marks are taken as their ASCII forms are.
      {"Cannot create file \"C:\\x\". 拒绝访问。", "Cannot create file \"C:\\x\". 拒绝访问。"},
      {"不存在！", "不存在！"},
      {"（注）", "（注）"},
      {"目录，", "目录，"},
      {"目录、", "目录、"},
      {"全角．", "全角．"},
      {"末尾　", "末尾　"},
      {"为什么？", "为什么？."},  // as "?" gets one
      {"「引」", "「引」."},
      {"〃", "〃."},
      {"ｚ", "ｚ."},
  };
  for (const auto& c : cases) {
    FakeFormView view;
    // The message travels as a real failure does: the path source throws it, FormShow catches it
    // and the view receives the finished text.
    TMainForm form(view, [&]() -> std::string { throw Error(c.message); });
    form.FormShow();
    EXPECT_EQ(view.errors, std::vector<std::string>{c.shown}) << '"' << c.message << '"';
  }
}

// Not only the errors the commands raise: whatever a command throws reaches
// the error box, and the handler returns to the window.
TEST(MainFormErrorBox, AnyFailureOfACommandIsShownAsAnError) {
  const struct {
    ReaderPathSource readerPath;
    std::string shown;
  } cases[] = {
      {[]() -> std::string { throw std::runtime_error("no more handles"); }, "no more handles."},
      {[]() -> std::string { throw std::bad_alloc(); },
       FormatErrorBoxText(std::bad_alloc().what())},
  };
  for (const auto& c : cases) {
    FakeFormView view;
    TMainForm form(view, c.readerPath);
    form.FormShow();
    EXPECT_EQ(view.errors, std::vector<std::string>{c.shown});
    EXPECT_EQ(view.gridTitles.size(), editor::kGridColumns);
    EXPECT_EQ(view.activePage, kDesignTimePage);
  }
}

TEST(MainFormTexts, TheVersionIsTheBuildsMajorAndMinor) {
  const std::string_view version = SHELVIX_VERSION;  // the project's, from CMake
  // Cuts the version at its last dot: 1.2.3 would give 1.2.
  EXPECT_EQ(kVersionCaption, "版本： " + std::string(version.substr(0, version.rfind('.'))));
}

TEST(MainFormTexts, ProgressTellsTheBooksFoundAndTheFoldersRead) {
  ScanTotals totals;
  totals.books = 3;
  // The pages are set so that the text is seen to leave them out; it tells books and folders only.
  totals.pages = 900;
  totals.folders = 12;
  EXPECT_EQ(ProgressSummary(totals), "已找到 3 本书，已读 12 个文件夹");
}

TEST(MainFormTexts, TheLeftOutNoticeNamesAtMostThreeFolders) {
  EXPECT_EQ(LeftOutBooksNotice({"/b/x|y"}), "有1本书的文件夹名含有“|”或换行，未列入书目：\n/b/x|y");
  // Three names still fit without the mark of omission. From the fourth on the count goes up but
  // the list ends in "……".
  EXPECT_EQ(LeftOutBooksNotice({"1", "2", "3"}),
            "有3本书的文件夹名含有“|”或换行，未列入书目：\n1\n2\n3");
  EXPECT_EQ(LeftOutBooksNotice({"1", "2", "3", "4", "5"}),
            "有5本书的文件夹名含有“|”或换行，未列入书目：\n1\n2\n3\n……");
}

TEST(MainFormTexts, HistoryIsADateLineAndAnIndentedReleaseLineEachWithoutAFinalBreak) {
  const std::string history = HistoryText();
  EXPECT_FALSE(history.ends_with("\r\n"));
  std::vector<std::string> lines;
  // The bound is inclusive so that a text ending in a break would give an empty last line, and
  // fail below. For the last line find returns npos, which min turns into the size; the next start
  // then lies past the end and stops the loop.
  for (std::size_t at = 0; at <= history.size();) {
    const std::size_t end = std::min(history.find("\r\n", at), history.size());
    lines.push_back(history.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_FALSE(lines.empty());
  // Lines come in pairs, a date and its release, so an odd count would mean that one of them is
  // missing and the loop below would pair them wrongly.
  ASSERT_EQ(lines.size() % 2, 0u);
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const std::string& date = lines[i];  // year-month-day
    EXPECT_EQ(std::ranges::count(date, '-'), 2) << date;
    EXPECT_TRUE(std::ranges::all_of(date, [](char c) {
      return c == '-' || (c >= '0' && c <= '9');
    })) << date;
    const std::string& release = lines[i + 1];
    EXPECT_TRUE(release.starts_with("  发布")) << release;
    EXPECT_EQ(release.find_first_of("\r\n"), std::string::npos) << release;
  }
}

TEST(MainFormTexts, HelpHasItsHeadingsIndentedParagraphsAndCrLfBreaks) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with("Shelvix\r\n\r\n为什么写这个东东：\r\n    ")) << help;
  EXPECT_TRUE(help.ends_with("\r\n"));
  for (const char* part :
       {"\r\n\r\n使用方法：\r\n    ", "\r\n\r\n已知问题：\r\n    ",
        "\r\n\r\n欢迎使用，欢迎交流！\r\n   \r\n", "将目录文件bklist.dat放在图书所在目录"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // Every line break is CR LF, and every paragraph line starts with four blanks.
  const StringList lines = SplitLines(help);
  // SplitLines and JoinLines give the text back unchanged only if its breaks are those JoinLines
  // writes, so a lone LF in it would show here.
  EXPECT_EQ(JoinLines(lines), help);
  int paragraphs = 0;
  for (const std::string& line : lines) {
    // The line of three blanks behind the greeting is part of the text but not a paragraph, so it
    // is let through. Other lines that begin with a blank must have four of them and no fifth.
    if (line.starts_with(" ") && line != "   ") {
      EXPECT_TRUE(line.starts_with("    ") && line[4] != ' ') << line;
      ++paragraphs;
    }
  }
  EXPECT_EQ(paragraphs, 5);
}

// The advice for a read-only folder: clear both options that write into it,
// and the catalog goes where the user can find it.
TEST(MainFormTexts, HelpNamesWhereTheCatalogOfAReadOnlyFolderGoes) {
  // Finds the line that speaks of a read-only folder. Without one the result is empty, and the
  // searches in it fail.
  const auto adviceIn = [](const std::string& help) {
    for (const std::string& line : SplitLines(help)) {
      if (line.find("只读") != std::string::npos) return line;
    }
    return std::string();
  };
  const std::string clearBoth =
      "请去掉选项“将目录文件bklist.dat放在图书所在目录”和“更新bookinfo.dat”，bklist.dat就会放在";
#ifdef _WIN32
  EXPECT_NE(adviceIn(HelpText()).find(clearBoth + "程序所在的目录中。"), std::string::npos);
  // Installed where the user cannot write, the catalog goes per user.
  platform::ArmFault({.kind = platform::FileOperation::kCreate, .error = test::kAccessDenied});
  const std::string help = HelpText();
  platform::DisarmFault();
  EXPECT_NE(
      adviceIn(help).find(clearBoth + "个人数据目录 " +
                          test::GetEnvironment("LOCALAPPDATA").value_or("?") + "\\Shelvix\\ 中。"),
      std::string::npos)
      << help;
#else
  const TempDir home;
  // HOME points to a temporary folder, so the paths below do not depend on who runs the test and
  // can be compared with "~".
  const test::ScopedEnvironment homeVariable("HOME", home.path());
  {
    // An empty XDG_DATA_HOME counts as unset, which leads to the default below HOME. The block
    // ends this setting before the next one is made.
    const test::ScopedEnvironment noXdg("XDG_DATA_HOME", "");
    EXPECT_NE(adviceIn(HelpText()).find(clearBoth + "个人数据目录 ~/.local/share/shelvix/ 中。"),
              std::string::npos)
        << HelpText();
  }
  // A data home inside HOME is shortened with "~"; one elsewhere, as in the last case, is given in
  // full.
  const test::ScopedEnvironment xdg("XDG_DATA_HOME", home / "data");
  EXPECT_NE(adviceIn(HelpText()).find("个人数据目录 ~/data/shelvix/ 中"), std::string::npos);
  const TempDir elsewhere;
  const test::ScopedEnvironment outsideHome("XDG_DATA_HOME", elsewhere.path());
  EXPECT_NE(adviceIn(HelpText()).find("个人数据目录 " + elsewhere.path() + "/shelvix/ 中"),
            std::string::npos);
#endif
}

TEST_F(MainFormTest, StartRunsTheCatalogGenerationWithTheControlsValues) {
  dir.Pages("books/甲", 2);
  dir.Pages("books/sub/乙", 1);
  // The address ends in a separator on purpose: the catalog must still land in the folder itself
  // as books/bkList.dat.
  view.texts[TextControl::edtBook] = dir / "books/";
  view.checks[CheckBox::cbxBKList] = true;
  view.checks[CheckBox::cbxBookinfo] = false;
  view.checks[CheckBox::cbxSSReader] = false;
  form.Button2Click();

  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  EXPECT_TRUE(view.errors.empty());
  const StringList records = LoadLines(dir / "books/bkList.dat");
  ASSERT_EQ(records.size(), 2u);
  // "sub" sorts before "甲", as NTFS lists them.
  EXPECT_EQ(GetField(records[0], "|", 1) + "|" + GetField(records[0], "|", 3), "乙|1");
  EXPECT_EQ(GetField(records[1], "|", 1) + "|" + GetField(records[1], "|", 3), "甲|2");
  // With the book information switched off, the run reads the folder but leaves no file of its own
  // in it.
  EXPECT_FALSE(platform::FileExists(dir / "books/甲/bookinfo.dat"));
}

// cbxBookinfo is not touched, so it stays as the view has it, which is on: the run writes
// bookinfo.dat, the catalog, and a copy of the catalog for the reader.
TEST_F(MainFormTest, StartWithBookInfoAndReaderRegistersTheCatalog) {
  dir.Pages("books/甲", 3);
  MakeLocalLibrary();
  view.texts[TextControl::edtBook] = dir / "books";
  view.texts[TextControl::edtSSReader] = dir.path();
  view.checks[CheckBox::cbxBKList] = true;
  form.Button2Click();

  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  EXPECT_TRUE(platform::FileExists(dir / "books/甲/bookinfo.dat"));
  EXPECT_EQ(ReadBytes(dir / "local/书目整理/bkList.dat"), ReadBytes(dir / "books/bkList.dat"));
  // The reader's own libraries keep their places, and the new one is added as the last line of the
  // list.
  EXPECT_EQ(LoadLines(dir / "local/liblist.dat").back(), kOwnLibraryLine);
}

// The grid edited the reader's copy of the first run's catalog (the one in
// the book directory was not); the second
// run, after book 丙 went and 乙 came, keeps the edit, takes 乙's author from
// its bookinfo.dat and tells so below the completion message.
TEST_F(MainFormTest, StartKeepingEditsTellsWhatItKept) {
  dir.Pages("books/甲", 2);
  dir.Pages("books/丙", 1);
  MakeLocalLibrary();
  view.texts[TextControl::edtBook] = dir / "books";
  view.texts[TextControl::edtSSReader] = dir.path();
  view.checks[CheckBox::cbxBookinfo] = false;
  view.checks[CheckBox::cbxBKList] = true;
  form.Button2Click();
  StringList copy = LoadLines(dir / "local/书目整理/bkList.dat");
  ASSERT_EQ(copy.size(), 2u);
  // The order of 甲 and 丙 in the catalog is left open, so the record to edit is found by its title.
  const std::size_t edited = GetField(copy[0], "|", 1) == "甲" ? 0 : 1;
  // Changes the title, the author, the SS号 and the date, but keeps the folder in field 2 as the
  // first run wrote it, so the record still points at the book 甲.
  copy[edited] = "甲乙集|" + GetField(copy[edited], "|", 2) + "|2|Lu Xun|123|1921|";
  WriteLines(dir, "local/书目整理/bkList.dat", copy);
  std::filesystem::remove_all(test::FsPath(dir / "books/丙"));
  dir.Pages("books/乙", 3);
  WriteLines(dir, "books/乙/bookinfo.dat", {"[General Information]", "作者=Ba Jin"});

  view.notices.clear();
  view.checks[CheckBox::cbxKeepEdits] = true;
  form.Button2Click();
  // 新增 is 乙 and 移除 is 丙. 保留编辑 is the record edited above, and 补充 is 乙 again, whose author came
  // from its bookinfo.dat. 乙 is thus counted twice, once for each thing the run did.
  EXPECT_EQ(view.notices,
            std::vector<std::string>{
                "书目整理完成！\n新增1本，保留编辑1本，\n从bookinfo.dat补充1本，移除1本"});
  EXPECT_TRUE(view.errors.empty());
  const StringList records = LoadLines(dir / "local/书目整理/bkList.dat");
  ASSERT_EQ(records.size(), 2u);
  // The edit was made in the reader's copy alone, yet after the run both files hold it.
  EXPECT_EQ(records, LoadLines(dir / "books/bkList.dat"));
  for (const std::string& record : records) {
    const std::string fields = GetField(record, "|", 1) + "|" + GetField(record, "|", 3) + "|" +
                               GetField(record, "|", 4) + "|" + GetField(record, "|", 5) + "|" +
                               GetField(record, "|", 6);
    // 乙 has no number in its bookinfo.dat, so its SS号 is 0 and its date blank.
    EXPECT_TRUE(fields == "甲乙集|2|Lu Xun|123|1921" || fields == "乙|3|Ba Jin|0|") << fields;
  }
}

TEST_F(MainFormTest, BooksLeftOutOfTheCatalogAreToldAfterTheCompletionMessage) {
#ifdef _WIN32
  // The skip returns from the test, so the folders below are not created on Windows.
  GTEST_SKIP() << "Windows forbids \"|\", CR and LF in names";
#endif
  dir.Pages("books/甲", 1);
  // Each name holds a character that would break a record apart: "|" ends a field, CR and LF end a
  // line. These books can therefore not be listed, while 甲 still is.
  for (const char* name : {"a|1", "b|2", "c\r3", "d\n4"})
    dir.Pages(std::string("books/") + name, 1);
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxSSReader] = false;
  form.Button2Click();
  // Three of the four names are given and the fourth becomes "……". The raw line break in a name is
  // put into the notice as it is.
  EXPECT_EQ(view.notices, (std::vector<std::string>{
                              std::string(kCompletionMessage),
                              "有4本书的文件夹名含有“|”或换行，未列入书目：\n" + dir / "books/a|1" +
                                  "\n" + dir / "books/b|2" + "\n" + dir / "books/c\r3" + "\n……"}));
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormTest, FoldersThatMayNotBeReadAreToldAfterTheCompletionMessage) {
  dir.Pages("books/甲", 1);
  std::vector<platform::FaultPlan> plans;
  std::set<std::string> locked;
  for (const char* name : {"a", "b", "c", "d"}) {
    locked.insert(dir.MakeDirs(std::string("books/") + name));
    // One refusal for each folder, bound to its path, so that listing books itself and 甲 still
    // works and the run ends normally.
    plans.push_back({.kind = platform::FileOperation::kListFolder,
                     .error = test::kAccessDenied,
                     .path = dir / (std::string("books/") + name)});
  }
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxSSReader] = false;
  platform::ArmFaults(plans);
  form.Button2Click();
  // Disarmed before the checks, so that no later file access of the test meets a fault left over.
  platform::DisarmFault();
  EXPECT_TRUE(view.errors.empty());
  ASSERT_EQ(view.notices.size(), 2u);
  EXPECT_EQ(view.notices[0], kCompletionMessage);
  // The first three in the order the walk met them, which on Windows is the
  // file system's.
  std::vector<std::string> lines;
  std::istringstream notice(view.notices[1]);
  for (std::string line; std::getline(notice, line);) lines.push_back(line);
  // Five lines: the heading with the full count, three folders and the mark for the fourth.
  ASSERT_EQ(lines.size(), 5u) << view.notices[1];
  EXPECT_EQ(lines[0], "有4个文件夹无法读取，其中的书未列入书目：");
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_TRUE(locked.contains(lines[i])) << lines[i];
  EXPECT_EQ(lines[4], "……");
}

// Temporary files a run that died left behind, which this run could not
// remove, are counted under the completion message; the next run removes
// them and says nothing of them.
TEST_F(MainFormTest, TemporaryFilesLeftBehindAreToldWithTheCompletionMessage) {
  dir.Pages("books/甲", 1);
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxBKList] = true;
  view.checks[CheckBox::cbxSSReader] = false;
  // The files get a write time 11 minutes in the past, so that they pass for an earlier run's and
  // not for ones being written now.
  const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11);
  const std::string refused[] = {dir.Write("books/甲/.bookinfo.dat.shelvix-aaaaaa", "torn"),
                                 dir.Write("books/.bkList.dat.shelvix-aaaaaa", "torn")};
  std::vector<platform::FaultPlan> plans;
  for (const std::string& file : refused) {
    std::filesystem::last_write_time(test::FsPath(file), stale);
    // The refusal lasts as long as the faults are armed, so the run cannot get rid of the file by
    // trying again.
    plans.push_back({.kind = platform::FileOperation::kRemove,
                     .error = test::kAccessDenied,
                     .persistent = true,
                     .path = file});
  }
  platform::ArmFaults(plans);
  form.Button2Click();
  platform::DisarmFault();
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage) +
                                                   "\n2个旧的临时文件未能删除。"});

  // The faults are off now, so this run can remove both files and its message has no second line.
  view.notices.clear();
  form.Button2Click();
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  for (const std::string& file : refused) EXPECT_FALSE(platform::FileExists(file)) << file;
}

TEST_F(MainFormTest, StartOnAMissingDirectoryOnlyTellsSo) {
  view.texts[TextControl::edtBook] = dir / "nowhere";
  form.Button2Click();
  // No completion message follows: the run ends before it reads or writes anything in the folder.
  EXPECT_EQ(view.notices, std::vector<std::string>{"目录:" + dir / "nowhere" + "不存在！"});
}

TEST_F(MainFormTest, StartShowsItsProgressAndClosesItBeforeTheCompletionMessage) {
  dir.Pages("books/甲", 1);
  dir.Pages("books/乙", 1);
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxSSReader] = false;
  form.Button2Click();
  // One report per folder, in the order the walk visits them, which on
  // Windows is the file system's.
  ASSERT_EQ(view.progressReports.size(), 2u);
  EXPECT_TRUE(view.progressReports[0].first.starts_with("已找到 0 本书，"));
  // The book found before the second folder.
  EXPECT_TRUE(view.progressReports[1].first.starts_with("已找到 1 本书，"));
  EXPECT_EQ((std::set<std::string>{view.progressReports[0].second, view.progressReports[1].second}),
            (std::set<std::string>{dir / "books/甲", dir / "books/乙"}));
  EXPECT_FALSE(view.progressShown);
  // The dialog is closed before a message box opens; otherwise the box would stand over a progress
  // window that no longer moves.
  EXPECT_FALSE(view.noticeOverProgress);
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
}

TEST_F(MainFormTest, ARegistrationNoticeComesAfterTheProgressBeforeTheCompletion) {
  dir.Pages("books/甲", 1);
  view.texts[TextControl::edtBook] = dir / "books";
  // The reader folder does not exist, so the registration fails. That is told but does not spoil
  // the run: the catalog in the book folder is written and the completion message follows.
  view.texts[TextControl::edtSSReader] = dir / "no-reader";
  view.checks[CheckBox::cbxBKList] = true;
  view.checks[CheckBox::cbxBookinfo] = false;
  form.Button2Click();
  EXPECT_FALSE(view.progressReports.empty());
  EXPECT_FALSE(view.noticeOverProgress);
  EXPECT_EQ(view.notices, (std::vector<std::string>{"目录：" + dir / "no-reader/local" + "不存在！",
                                                    std::string(kCompletionMessage)}));
  EXPECT_TRUE(platform::FileExists(dir / "books/bkList.dat"));
}

TEST_F(MainFormTest, StartStoppedByTheUserWritesNoCatalogAndTellsTheBookInformationWritten) {
  dir.Pages("books/a", 1);
  dir.Pages("books/b", 1);
  dir.Pages("books/c", 1);
  // The cancel comes with the report for the second folder. By then the first book is finished and
  // its bookinfo.dat written, while the other two have not been reached.
  view.cancelAtReport = 2;
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxBKList] = true;
  form.Button2Click();
  // Book information written before the stop stays, as after an error:
  // the first book's, whichever the walk visited first.
  int updated = 0;
  for (const char* book : {"books/a", "books/b", "books/c"}) {
    updated += platform::FileExists(dir / (std::string(book) + "/bookinfo.dat"));
  }
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(
      view.notices,
      std::vector<std::string>{
          "书目整理已取消，未生成书目。取消前已创建或更新1个bookinfo.dat文件，每个都是完整的。"});
  EXPECT_FALSE(view.noticeOverProgress);
  EXPECT_TRUE(view.errors.empty());
  EXPECT_FALSE(view.progressShown);
  // The catalog is written after the whole walk, so a stopped run leaves none and not a partial
  // one.
  EXPECT_FALSE(platform::FileExists(dir / "books/bkList.dat"));
}

TEST_F(MainFormTest, StartStoppedByTheUserWithoutBookInformationWritesAndSaysNothing) {
  dir.Pages("books/a", 1);
  dir.Pages("books/b", 1);
  view.cancelAtReport = 2;
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxBKList] = true;
  view.checks[CheckBox::cbxBookinfo] = false;
  form.Button2Click();
  // Nothing was written before the stop, so there is nothing to tell the user, not even that the
  // run was cancelled.
  EXPECT_TRUE(view.notices.empty());
  EXPECT_TRUE(view.errors.empty());
  EXPECT_FALSE(platform::FileExists(dir / "books/bkList.dat"));
}

TEST_F(MainFormTest, FolderPickersFillTheirFieldAndCancelChangesNothing) {
  view.texts[TextControl::edtBook] = "before";
  // The view has no chosen folder yet, which is how it tells that the dialog was cancelled; the
  // field keeps its text.
  form.btnBookClick();  // cancelled
  EXPECT_EQ(view.Text(TextControl::edtBook), "before");

  view.chosenFolder = "/media/usb/books";
  form.btnBookClick();
  EXPECT_EQ(view.Text(TextControl::edtBook), "/media/usb/books");

  view.chosenFolder = "/opt/other";
  form.btnSSReaderClick();
  EXPECT_EQ(view.Text(TextControl::edtSSReader), "/opt/other");
  // Choosing the reader's folder does not carry over to the catalog address, which the user
  // applies separately.
  EXPECT_EQ(view.Text(TextControl::edtAddr), kDesignTimeAddress);
  EXPECT_EQ(view.prompts,
            (std::vector<std::string>{"请选择超星图书文件的路径：", "请选择超星图书文件的路径：",
                                      "请选择SSReader安装目录的路径："}));
}

TEST_F(MainFormTest, LinksOpenTheMailWithItsSubjectAndTheHomePage) {
  form.Label2Click();
  form.Label6Click();
  EXPECT_EQ(view.links, (std::vector<std::string>{"mailto:report@shelvix.org?subject=Shelvix报告",
                                                  "https://shelvix.org/"}));
}

TEST_F(MainFormTest, ApplyingAnAddressLoadsLibrariesAndCategoriesInFileOrder) {
  const std::string local = MakeLocalLibrary();
  // The same address with and without a separator at its end must give one tree. The form keeps it
  // without the separator, since the library lines begin with one of their own.
  for (const std::string& typed : {local, local + platform::kSeparator}) {
    Apply(typed);
    EXPECT_EQ(form.CatalogAddress(), local) << typed;
    EXPECT_EQ(Texts(view.tree),
              (std::vector<std::string>{"0 小说|\\xs\\|a|b|c|d", "1 武侠||wx.dat||||",
                                        "1 言情||yq.dat||||", "0 历史|\\ls\\||||",
                                        "1 古代||gd.dat||||"}));
    // The nodes are numbered in reading order: 0 小说, 1 武侠, 2 言情, 3 历史, 4 古代. Entry 4 must hang on
    // 历史 and not on the library before it.
    EXPECT_EQ(view.tree.Parent(4), 3u);
    EXPECT_EQ(Texts(form.Tree()), Texts(view.tree));
  }
  EXPECT_TRUE(view.notices.empty());
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormTest, AMissingOrEmptyAddressIsToldAndTheOldTreeStays) {
  const std::string local = MakeLocalLibrary();
  Apply(local);
  // The empty address takes the same way as a folder that is gone: the notice has no name between
  // its two parts, and neither the address nor the tree changes.
  for (const std::string& typed : {dir / "gone", std::string()}) {
    Apply(typed);
    EXPECT_EQ(view.notices.back(), "目录:" + typed + "不存在！");
    EXPECT_EQ(form.CatalogAddress(), local);
    EXPECT_EQ(view.tree.size(), 5u);
  }
}

TEST_F(MainFormTest, ALibraryWithoutCategoryTreeEndsTheTreeThereWithAnError) {
  const std::string local = MakeLocalLibrary();
  // The broken library stands in the middle: 小说 before it is loaded whole, 丢失 itself is shown
  // without categories, and 历史 after it is not reached.
  WriteLines(dir, "local/liblist.dat", {"小说|\\xs\\|||", "丢失|\\none\\||||", "历史|\\ls\\||||"});
  Apply(local);
  EXPECT_EQ(Texts(view.tree),
            (std::vector<std::string>{"0 小说|\\xs\\|||", "1 武侠||wx.dat||||",
                                      "1 言情||yq.dat||||", "0 丢失|\\none\\||||"}));
  ASSERT_EQ(view.errors.size(), 1u);
  // The path is the address followed by the library's own path and bktree.dat, with the
  // backslashes of the list turned into the system's separators.
  EXPECT_TRUE(view.errors[0].starts_with("Cannot open file \"" + local +
                                         Native("/none/bktree.dat") + "\". "))
      << view.errors[0];
  // One sentence end: the box's ".", or the "。" a Chinese system message
  // ends with.
  EXPECT_TRUE(view.errors[0].ends_with(".") || view.errors[0].ends_with("。")) << view.errors[0];
  EXPECT_FALSE(view.errors[0].ends_with("。.")) << view.errors[0];
  // The address counts as applied although the tree is cut short.
  EXPECT_EQ(form.CatalogAddress(), local);
}

TEST_F(MainFormTest, AnAddressWithoutLibraryListGivesAnEmptyTree) {
  const std::string local = MakeLocalLibrary();
  Apply(local);
  // A folder that exists but has no liblist.dat is a valid address: the old tree goes, and there
  // is neither an error nor a notice.
  Apply(dir.MakeDirs("empty"));
  EXPECT_TRUE(view.tree.empty());
  EXPECT_TRUE(view.errors.empty());
  EXPECT_TRUE(view.notices.empty());
}

TEST_F(MainFormTest, AnEmptyLibraryLineLooksForItsTreeRightBehindTheAddress) {
  const std::string local = dir.MakeDirs("local");
  WriteLines(dir, "local/liblist.dat", {""});
  // The file name is built by joining address, library path and bktree.dat. With an empty path no
  // separator comes between, so ".../local" leads to ".../localbktree.dat" beside the folder.
  WriteLines(dir, "localbktree.dat", {"孤儿||x.dat||||"});
  Apply(local);
  EXPECT_EQ(Texts(view.tree), (std::vector<std::string>{"0 ", "1 孤儿||x.dat||||"}));
}

TEST_F(MainFormTest, ChoosingACategoryShowsItsCatalogAndLevelZeroOrMissingFilesKeepIt) {
  Apply(MakeLocalLibrary());
  Choose("小说|\\xs\\|a|b|c|d");
  // A library has no catalog of its own, so the view is not even asked to show rows.
  EXPECT_TRUE(form.GridRows().empty());
  EXPECT_FALSE(view.gridRows);

  Choose("武侠||wx.dat||||");
  const CatalogRecords shown = {Row("射雕", "Z:\\b\\射雕", "300", "", "0", ""),
                                Row("天龙", "Z:\\b\\天龙", "420", "", "0", "")};
  EXPECT_EQ(form.GridRows(), shown);
  EXPECT_EQ(view.gridRows, shown);

  // Emptied so that a later call to show rows would be noticed. The three choices that follow must
  // leave the view alone and not merely show the same rows again.
  view.gridRows.reset();
  Choose("言情||yq.dat||||");  // no such file
  Choose("历史|\\ls\\||||");
  form.tvDirChange(std::nullopt);
  EXPECT_EQ(form.GridRows(), shown);
  EXPECT_FALSE(view.gridRows);
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormTest, SavingWritesEditsAndDropsRowsWithoutBookName) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  form.CellEdited(0, 3, "金庸");
  // Clearing 书名 is how a row is deleted: the save leaves out a record whose title the user
  // emptied.
  form.CellEdited(1, 0, "");
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"), Gbk("射雕|Z:\\b\\射雕|300|金庸|0||\r\n"));

  form.CellEdited(0, 0, "");
  form.btnSaveClick();
  // With the last row gone the file becomes empty; it is not removed.
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"), "");
}

// Saved, "Foo|Bar" in 作者 would shift SS号 and 日期, a line break split
// the record.
TEST_F(MainFormTest, ACellEditKeepsAllButFieldSeparatorsAndLineBreaks) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  // The forbidden characters are left out and the rest joined: "Foo|Bar" becomes "FooBar", and
  // "2003\r\n12|" becomes "200312". The edit is not refused.
  form.CellEdited(0, 3, "Foo|Bar");
  form.CellEdited(1, 5, "2003\r\n12|");
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"),
            Gbk("射雕|Z:\\b\\射雕|300|FooBar|0||\r\n天龙|Z:\\b\\天龙|420||0|200312|\r\n"));
}

TEST_F(MainFormTest, AnEditIsInTheRowsAtOnceAndACellOutsideThemIsIgnored) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  form.CellEdited(1, 3, "金庸");
  const CatalogRecords edited = form.GridRows();
  EXPECT_EQ(edited[1].Field(CatalogField::author), "金庸");
  form.CellEdited(2, 0, "第三行");  // the catalog has two records
  // Columns count from 0, so the number of columns is one past the last. Both this and row 2 are
  // out of range by one.
  form.CellEdited(0, editor::kGridColumns, "第七列");
  EXPECT_EQ(form.GridRows(), edited);
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"),
            Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420|金庸|0||\r\n"));
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormTest, EscGivesTheCellItsTextFromBeforeTheEditAndASaveBeforeKeepsWhatWasTyped) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  // Typed, saved at once: the save has it.
  form.CellEditStarted(1, 3);
  form.CellEdited(1, 3, "金");
  form.CellEdited(1, 3, "金庸");
  form.btnSaveClick();
  const std::string saved = ReadBytes(dir / "local/xs/wx.dat");
  EXPECT_EQ(saved, Gbk("射雕|Z:\\b\\射雕|300||0||\r\n天龙|Z:\\b\\天龙|420|金庸|0||\r\n"));

  // A new edit of that cell, then Esc: back to the text it began with, shown.
  form.CellEditStarted(1, 3);
  form.CellEdited(1, 3, "XYZ");
  form.CellEditCancelled();
  EXPECT_EQ(form.GridRows()[1].Field(CatalogField::author), "金庸");
  EXPECT_EQ(view.gridCellsShown, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}}));
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"), saved);

  // An edit begun on rows shown before (a filter, a sort, a load since)
  // has nothing to give back.
  form.CellEditStarted(0, 0);
  // The sort puts other records under the same row numbers. Giving the old text back now could hit
  // a different book, so the cancel does nothing and no further cell is shown.
  form.sgBooksTitleClick(0);
  form.CellEditCancelled();
  EXPECT_EQ(view.gridCellsShown.size(), 1u);
}

TEST_F(MainFormTest, AChosenCatalogOpensAtItsTopAndCancelStaysWhereItWas) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  EXPECT_EQ(view.currentRow, std::optional<std::size_t>(0));
  // Stands for the user moving to the second row. 取消修改 reads the file again but keeps this place,
  // while choosing a category from the tree goes to the top.
  view.currentRow = 1;
  form.btnCancelClick();
  EXPECT_EQ(view.currentRow, std::optional<std::size_t>(1));
  Choose("言情||yq.dat||||");  // no file: the grid stays as it is
  EXPECT_EQ(view.currentRow, std::optional<std::size_t>(1));
  Choose("武侠||wx.dat||||");
  EXPECT_EQ(view.currentRow, std::optional<std::size_t>(0));
}

TEST_F(MainFormTest, FillingTheTreeChoosesNothing) {
  const std::string local = MakeLocalLibrary();
  Apply(local);
  Choose("武侠||wx.dat||||");
  // The second Apply builds the tree anew, so the node number selected before would point into
  // another tree; the selection is dropped.
  Apply(local);
  EXPECT_EQ(form.SelectedEntry(), std::nullopt);
}

TEST_F(MainFormTest, CancelReloadsTheFileDroppingEdits) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  const CatalogRecords loaded = form.GridRows();
  form.CellEdited(0, 0, "改了");
  EXPECT_EQ(form.GridRows()[0].Field(CatalogField::bookName), "改了");
  // Emptied so that the check below proves the reloaded rows were sent to the view and not just
  // put back in the form.
  view.gridRows.reset();
  form.btnCancelClick();
  EXPECT_EQ(form.GridRows(), loaded);
  EXPECT_EQ(view.gridRows, loaded);
}

// 保存修改 and 取消修改 go to the file the grid shows, whatever the tree
// chose since: a library, a category without a file, nothing.
TEST_F(MainFormTest, SaveAndCancelActOnTheFileTheGridShows) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  const CatalogRecords loaded = form.GridRows();
  // The empty string stands for no selection at all, which Choose cannot express.
  for (const std::string_view chosen : {"小说|\\xs\\|a|b|c|d", "言情||yq.dat||||", ""}) {
    if (chosen.empty()) {
      form.tvDirChange(std::nullopt);
    } else {
      Choose(chosen);
    }
    form.CellEdited(0, 3, "金庸");
    form.btnSaveClick();
    EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"),
              Gbk("射雕|Z:\\b\\射雕|300|金庸|0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"))
        << chosen;
    // An unsaved change on top of the saved one: 取消修改 must bring 金庸 back from the file and not
    // from memory of the first load.
    form.CellEdited(0, 3, "");
    form.btnCancelClick();
    EXPECT_EQ(form.GridRows()[0].Author(), "金庸") << chosen;
    // Puts the file back to its first contents, so that the next round starts from the same bytes
    // and from an unedited grid.
    form.CellEdited(0, 3, "");
    form.btnSaveClick();
    EXPECT_EQ(form.GridRows(), loaded);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "local/xs/yq.dat"));
  EXPECT_TRUE(view.notices.empty());
  EXPECT_TRUE(view.errors.empty());
}

TEST_F(MainFormTest, SaveWithNothingLoadedSaysSoAndTheBlankRowsTakeNoText) {
  form.FormShow();
  EXPECT_EQ(view.blankRows, editor::kBlankRowsBeforeLoad);
  Apply(MakeLocalLibrary());
  Choose("言情||yq.dat||||");
  // The grid shows blank rows here, but no record lies behind them, so the typed text is not kept.
  form.CellEdited(0, 0, "新书");
  form.btnSaveClick();
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kNothingToSaveNotice)});
  EXPECT_FALSE(std::filesystem::exists(dir / "local/xs/yq.dat"));
  EXPECT_TRUE(form.GridRows().empty());
  view.notices.clear();
  // Unlike the save, a cancel with nothing loaded is silent, as there is nothing the user could
  // lose.
  form.btnCancelClick();
  EXPECT_TRUE(view.notices.empty());
  EXPECT_TRUE(view.errors.empty());
}

// Esc takes the edit back whole: the record is written as it was read.
TEST_F(MainFormTest, AnEditTakenBackWithEscLeavesTheRecordsBytes) {
  Apply(MakeLocalLibrary());
  // A short record in another form: three fields, a lone LF, and no break at the end. 作者 does not
  // exist in it and reads as blank, so a record written anew by the grid would look different.
  dir.Write("local/xs/wx.dat", Gbk("射雕|Z:\\b\\射雕|300\nB|v|2"));
  Choose("武侠||wx.dat||||");
  form.CellEditStarted(0, 3);
  form.CellEdited(0, 3, "金");
  // The cell holds its old blank text again even before Esc. The check is that the record also
  // counts as unedited afterwards and is written with its first bytes.
  form.CellEdited(0, 3, "");
  form.CellEditCancelled();
  EXPECT_FALSE(form.Catalog().Edited());
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"), Gbk("射雕|Z:\\b\\射雕|300\nB|v|2"));
}

// The count is of records: the blank rows the grid shows without any are
// none.
TEST_F(MainFormTest, TheCountIsOfRecordsNotOfBlankRows) {
  form.FormShow();
  EXPECT_EQ(view.Text(TextControl::lblFindCount), "显示 0 / 0 本");
  EXPECT_EQ(view.blankRows, editor::kBlankRowsBeforeLoad);
  Apply(MakeLocalLibrary());
  // The category now has a file without records. That is a loaded catalog, so it replaces the grid
  // and gets its own number of blank rows, unlike a category without a file.
  dir.Write("local/xs/yq.dat", "");
  Choose("言情||yq.dat||||");
  EXPECT_EQ(view.Text(TextControl::lblFindCount), "显示 0 / 0 本");
  EXPECT_EQ(view.blankRows, editor::kBlankRowsOfEmptyCatalog);
  // The rows are there but empty: the view was told to show a catalog, while before a load it has
  // been given no rows.
  EXPECT_TRUE(view.gridRows->empty());
  Choose("武侠||wx.dat||||");
  EXPECT_EQ(view.Text(TextControl::lblFindCount), "显示 2 / 2 本");
  EXPECT_EQ(view.blankRows, 0u);
}

// A catalog another tool wrote: its lines as they were, but for the one the
// user edited.
TEST_F(MainFormTest, ASaveKeepsTheBytesOfRecordsNobodyEdited) {
  Apply(MakeLocalLibrary());
  // Collects what a save could disturb: LF breaks, an empty line, a record without a title, fields
  // behind the sixth and no final break. The record without a title was read that way, so it
  // stays; only a title the user empties drops its row.
  const std::string other =
      "射雕|Z:\\b\\射雕|300\n\n|Z:\\b\\无名|1||0||\n天龙|Z:\\b\\天龙|420||0|1999|extra|more|";
  dir.Write("local/xs/wx.dat", Gbk(other));
  Choose("武侠||wx.dat||||");
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(dir / "local/xs/wx.dat"), Gbk(other));
  // The empty line counts as a row, so the rows are 0 射雕, 1 the empty line, 2 无名 and 3 天龙. Only
  // the author in 天龙 changes, and its extra fields stay.
  form.CellEdited(3, 3, "金庸");
  form.btnSaveClick();
  EXPECT_EQ(
      ReadBytes(dir / "local/xs/wx.dat"),
      Gbk("射雕|Z:\\b\\射雕|300\n\n|Z:\\b\\无名|1||0||\n天龙|Z:\\b\\天龙|420|金庸|0|1999|extra|"
          "more|"));
}

TEST_F(MainFormTest, ASaveThatCannotCreateTheFileIsShownAndTheEditsStay) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  std::filesystem::remove(test::FsPath(dir / "local/xs/wx.dat"));
  // A folder of the same name makes the write fail on every platform without the need to change
  // access rights.
  dir.MakeDirs("local/xs/wx.dat");  // a folder where the catalog should be
  form.CellEdited(0, 0, "改了");
  form.btnSaveClick();
  ASSERT_EQ(view.errors.size(), 1u);
  // The closing quote and period belong to the literal joined to the folder path, so the message
  // is checked up to where the system's own text begins.
  EXPECT_TRUE(view.errors[0].starts_with("Cannot create file \"" + dir / "local/xs/wx.dat\". "))
      << view.errors[0];
  EXPECT_EQ(form.GridRows()[0].Field(CatalogField::bookName), "改了");
}

TEST_F(MainFormTest, ARegisteredCatalogOpensInTheGridAndSavesBackByteForByte) {
  dir.Pages("books/甲 乙", 2);
  dir.Pages("books/子/Ⅻ卷", 250);
  dir.Pages("books/丙", 1);
  dir.MakeDirs("local");
  // The list already names 书目整理 with another path. The run must replace that line and not add a
  // second one, so the tree below has a single library.
  WriteLines(dir, "local/liblist.dat", {"书目整理|\\old\\||||"});
  StartIntoTheReader();
  ASSERT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});

  Apply(dir / "local");
  ASSERT_EQ(Texts(view.tree), (std::vector<std::string>{"0 " + std::string(kOwnLibraryLine),
                                                        "1 " + std::string(kOwnCategoryLine)}));
  const std::string catalog = dir / "local/书目整理/bkList.dat";
  const std::string written = ReadBytes(catalog);
  Choose(kOwnCategoryLine);
  ASSERT_EQ(form.GridRows().size(), 3u);
  // The book with 250 pages is looked up by its count, as the order of the rows is left open here.
  EXPECT_EQ(std::count_if(
                form.GridRows().begin(), form.GridRows().end(),
                [](const CatalogRecord& row) { return row.Field(CatalogField::pages) == "250"; }),
            1);
  form.btnSaveClick();
  EXPECT_EQ(ReadBytes(catalog), written);
  // Exactly the three files of the library: neither the run nor the save leaves a temporary file
  // or a backup beside them.
  EXPECT_EQ(test::FileNames(dir / "local/书目整理"),
            (StringList{"bkList.dat", "bktree.dat", "name.lib"}));
  EXPECT_TRUE(view.errors.empty());
}

// The grid overwrites only bytes it read or wrote itself. A catalog that
// changed on disk since asks first; 否 writes nothing and keeps the edits,
// 是 writes the grid.
TEST_F(MainFormTest, ASaveIntoACatalogChangedSinceTheGridReadItAsksFirst) {
  Apply(MakeLocalLibrary());
  const std::string wx = dir / "local/xs/wx.dat";
  const std::string yq = dir / "local/xs/yq.dat";
  const std::string original = ReadBytes(wx);
  // Each case changes the disk between the load and the save. The question depends on the bytes,
  // not on the write time or the size: the same bytes written again do not ask, while 300 turned
  // into 301 does. A removed file does not ask either, as nothing would be overwritten.
  const struct {
    const char* change;
    const char* category;
    std::function<void()> make;
    bool asks;
  } cases[] = {
      {"none", "武侠||wx.dat||||", [] {}, false},
      {"the same bytes written again", "武侠||wx.dat||||",
       [&] { dir.Write("local/xs/wx.dat", original); }, false},
      {"other records", "武侠||wx.dat||||",
       [&] { WriteLines(dir, "local/xs/wx.dat", {"新书|Z:\\b\\新书|1||0||"}); }, true},
      {"a page count, the size kept", "武侠||wx.dat||||",
       [&] {
         WriteLines(dir, "local/xs/wx.dat",
                    {"射雕|Z:\\b\\射雕|301||0||", "天龙|Z:\\b\\天龙|420||0||"});
       },
       true},
      {"removed", "武侠||wx.dat||||", [&] { std::filesystem::remove(test::FsPath(wx)); }, false},
      // Chosen while missing, the grid kept 武侠's rows, which a save
      // writes back to their own file.
      {"another category created after it was chosen", "言情||yq.dat||||",
       [&] { WriteLines(dir, "local/xs/yq.dat", {"别人的|Z:\\b\\别人的|5||0||"}); }, false},
  };
  for (const auto& c : cases) {
    // Brings both files back to their first state, as the round before has changed them.
    dir.Write("local/xs/wx.dat", original);
    std::filesystem::remove(test::FsPath(yq));
    Choose("武侠||wx.dat||||");
    Choose(c.category);
    // Also in the last case the file in question is wx.dat, because choosing 言情 while it had no
    // file left the grid on 武侠.
    const std::string& path = wx;
    c.make();
    const bool existed = platform::FileExists(path);
    const std::string before = existed ? ReadBytes(path) : "";
    form.CellEdited(0, 0, "改了");
    view.questions.clear();
    // answerYes is off, so in the cases that ask this save is refused. The checks that follow
    // prove that neither the file nor the edit was touched.
    form.btnSaveClick();
    if (c.asks) {
      EXPECT_EQ(view.questions, std::vector<std::string>{OverwriteChangedCatalogQuestion(path)})
          << c.change;
      EXPECT_EQ(ReadBytes(path), before) << c.change;
      EXPECT_EQ(form.GridRows()[0].Field(CatalogField::bookName), "改了") << c.change;
      // The same save again, now with 是; the answer is set back at once so that the next case
      // starts with a refusal.
      view.answerYes = true;
      form.btnSaveClick();
      view.answerYes = false;
    }
    EXPECT_TRUE(ReadBytes(path).starts_with(Gbk("改了|"))) << c.change;
    // Written by the grid: the next save has nothing to ask.
    const std::size_t asked = view.questions.size();
    // After its own write the grid has to take the new bytes as the known ones. Otherwise this
    // save would ask about a change the grid itself made.
    form.btnSaveClick();
    EXPECT_EQ(view.questions.size(), asked) << c.change;
  }
  EXPECT_TRUE(view.errors.empty());
}

// The reader's copy in the grid, then "开始" registers a new catalog over it:
// an unedited grid shows the new one, an edited grid keeps its rows and a
// save asks before it overwrites the new catalog.
TEST_F(MainFormTest, AStartThatReplacesTheCatalogInTheGridShowsItAnewUnlessTheGridHoldsEdits) {
  dir.Pages("books/甲", 1);
  // An empty list is enough for the run to register its library in; no other library is needed
  // here.
  dir.Write("local/liblist.dat", "");
  StartIntoTheReader();
  ASSERT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  Apply(dir / "local");
  Choose(kOwnCategoryLine);
  ASSERT_EQ(form.GridRows().size(), 1u);

  dir.Pages("books/乙", 1);
  dir.Pages("books/丙", 1);
  // The grid has no edits, so it is loaded again after the run and goes from one record to three
  // without the user choosing the category anew.
  form.Button2Click();
  EXPECT_EQ(form.GridRows().size(), 3u);
  EXPECT_EQ(view.gridRows, form.GridRows());

  form.CellEdited(0, 3, "金庸");
  const CatalogRecords edited = form.GridRows();
  dir.Pages("books/丁", 1);
  // Now the grid holds an edit: it keeps its three rows although the file has four records. The
  // two differ until the user saves or reloads.
  form.Button2Click();
  EXPECT_EQ(form.GridRows(), edited);
  const std::string catalog =
      editor::CategoryCatalogPath(form.CatalogAddress(), form.Tree(), *form.SelectedEntry());
  const std::string rescanned = ReadBytes(catalog);
  EXPECT_EQ(LoadLines(catalog).size(), 4u);
  form.btnSaveClick();
  EXPECT_EQ(view.questions, std::vector<std::string>{OverwriteChangedCatalogQuestion(catalog)});
  // The question was answered with no, so the new catalog is still whole and the edited rows stay
  // in the grid.
  EXPECT_EQ(ReadBytes(catalog), rescanned);
  EXPECT_TRUE(view.errors.empty());
}

// Rows a CSV import changed are edits like typed ones: a Start that
// replaces the catalog leaves them in the grid.
TEST_F(MainFormTest, AStartKeepsTheRowsACsvImportChanged) {
  dir.Pages("books/甲", 1);
  dir.Write("local/liblist.dat", "");
  StartIntoTheReader();
  Apply(dir / "local");
  Choose(kOwnCategoryLine);
  ASSERT_EQ(form.GridRows().size(), 1u);
  // The folder is copied from the grid, since the import finds the record by its 地址. The quotes
  // keep a comma in the path from splitting the field.
  dir.Write("edited.csv",
            "地址,作者\r\n\"" + form.GridRows()[0].Field(CatalogField::url) + "\",金庸\r\n");
  view.chosenCsvFile = dir / "edited.csv";
  form.ImportCsvClick();
  const CatalogRecords imported = form.GridRows();
  ASSERT_EQ(imported[0].Field(CatalogField::author), "金庸");
  dir.Pages("books/乙", 1);
  form.Button2Click();
  // A reload would have shown two books and lost the imported author; one row with 金庸 proves it
  // did not happen.
  EXPECT_EQ(form.GridRows(), imported);
  EXPECT_EQ(view.gridRows, imported);
  EXPECT_TRUE(view.errors.empty());
}

// One handler at a time. What the window reports while "开始" runs (from the
// progress dialog's loop): a click or an edit is dropped, a choice in the
// tree is done once the command is over.
TEST_F(MainFormTest, WhileStartRunsClicksAndEditsAreDroppedAndATreeChoiceWaitsForIt) {
  Apply(MakeLocalLibrary());
  dir.Pages("books/甲", 1);
  dir.Pages("books/乙", 1);
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxSSReader] = false;
  view.checks[CheckBox::cbxBookinfo] = false;
  // The fake calls this from within the progress dialog, so the form's handlers are entered again
  // while Button2Click is still on the stack.
  view.whileProgressShown = [&] {
    form.Button2Click();
    form.btnSaveClick();
    form.CellEdited(0, 0, "改了");
    Choose("武侠||wx.dat||||");
    // The choice is only noted at this point: neither the rows nor the selection change while the
    // command runs.
    EXPECT_TRUE(form.GridRows().empty());
    EXPECT_FALSE(form.SelectedEntry());
  };
  form.Button2Click();
  // Two folders give two reports and one completion message. Had the nested click started a run of
  // its own, there would be more of both.
  EXPECT_EQ(view.progressReports.size(), 2u);
  EXPECT_EQ(view.notices, std::vector<std::string>{std::string(kCompletionMessage)});
  EXPECT_EQ(form.SelectedEntry(), FindEntry(view.tree, "武侠||wx.dat||||"));
  EXPECT_EQ(form.GridRows().size(), 2u);
  // 射雕 and not 改了: the edit made during the run was dropped and not put off like the choice.
  EXPECT_EQ(form.GridRows()[0].Field(CatalogField::bookName), "射雕");
  EXPECT_EQ(view.closed, 0);
}

TEST_F(MainFormTest, AWindowClosedWhileStartRunsClosesWhenTheCommandIsOver) {
  dir.Pages("books/a", 1);
  dir.Pages("books/b", 1);
  dir.Pages("books/c", 1);
  view.texts[TextControl::edtBook] = dir / "books";
  view.checks[CheckBox::cbxSSReader] = false;
  view.checks[CheckBox::cbxBKList] = true;
  view.checks[CheckBox::cbxBookinfo] = false;
  // During the walk: it stops at its next look, as "取消" would stop it.
  view.whileProgressShown = [&] { EXPECT_FALSE(form.FormCloseQuery()); };
  form.Button2Click();
  EXPECT_EQ(view.closed, 1);
  // Three folders but one report: the walk ended before the second folder came up.
  EXPECT_EQ(view.progressReports.size(), 1u);
  EXPECT_FALSE(view.progressShown);
  EXPECT_FALSE(platform::FileExists(dir / "books/bkList.dat"));
  EXPECT_TRUE(view.notices.empty());

  // While its completion notice is up: the catalog is written, the window
  // closes after the notice, and a tree choice of that moment is not done.
  Apply(MakeLocalLibrary());
  view.whileProgressShown = nullptr;
  // This time the wish to close comes after the work is done, from within the message box, so it
  // cannot stop the run any more and the catalog stays.
  view.whileNoticeShown = [&] {
    EXPECT_FALSE(form.FormCloseQuery());
    Choose("武侠||wx.dat||||");
  };
  form.Button2Click();
  EXPECT_EQ(view.closed, 2);
  EXPECT_TRUE(platform::FileExists(dir / "books/bkList.dat"));
  EXPECT_FALSE(form.SelectedEntry());

  // No command running: the window closes at once, and later commands run.
  view.whileNoticeShown = nullptr;
  // With true the window closes by itself, so the form does not also call the view, and the count
  // stays at 2.
  EXPECT_TRUE(form.FormCloseQuery());
  Choose("武侠||wx.dat||||");
  EXPECT_EQ(form.GridRows().size(), 2u);
  EXPECT_EQ(view.closed, 2);
}

// Edits not saved are never dropped without a question: 是 saves them, 否
// drops them, 取消 keeps the grid as it is.
TEST_F(MainFormTest, ChoosingAnotherCategoryWithEditsAsksWhetherToSaveThem) {
  const std::string wx = dir / "local/xs/wx.dat";
  for (const Answer answer : {Answer::kYes, Answer::kNo, Answer::kCancel}) {
    // Writes wx.dat anew, as the round with 是 has changed it, and builds the tree afresh for the
    // next answer.
    Apply(MakeLocalLibrary());
    WriteLines(dir, "local/ls/gd.dat", {"史记|Z:\\b\\史记|9||0||"});
    const std::string before = ReadBytes(wx);
    Choose("武侠||wx.dat||||");
    form.CellEdited(0, 3, "金庸");
    view.answer = answer;
    view.questions.clear();
    Choose("古代||gd.dat||||");
    EXPECT_EQ(view.questions, std::vector<std::string>{SaveEditsQuestion(wx)});
    const bool saved = answer == Answer::kYes;
    // The file changes exactly when the answer is 是; 否 and 取消 leave its bytes as they were.
    EXPECT_EQ(ReadBytes(wx) != before, saved);
    if (answer == Answer::kCancel) {
      EXPECT_EQ(form.GridRows()[0].Author(), "金庸");
      EXPECT_TRUE(form.Catalog().Edited());
      // After 取消 the grid is still tied to wx.dat although the tree points at 古代, so this save
      // writes 武侠's file.
      form.btnSaveClick();
      EXPECT_NE(ReadBytes(wx), before);
    } else {
      EXPECT_EQ(form.GridRows()[0].BookName(), "史记");
      EXPECT_FALSE(form.Catalog().Edited());
    }
  }
  EXPECT_TRUE(view.errors.empty());
}

// Choosing what leaves the grid as it is asks nothing: the same category
// again, a library, a category without a file, nothing.
TEST_F(MainFormTest, ChoosingWhatKeepsTheGridKeepsItsEditsWithoutAQuestion) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  form.CellEdited(0, 3, "金庸");
  // If a question did come up, this answer would drop the edit, so the checks at the end would
  // fail on the author as well as on the question.
  view.answer = Answer::kNo;
  Choose("武侠||wx.dat||||");
  Choose("小说|\\xs\\|a|b|c|d");
  Choose("言情||yq.dat||||");
  form.tvDirChange(std::nullopt);
  EXPECT_TRUE(view.questions.empty());
  EXPECT_EQ(form.GridRows()[0].Author(), "金庸");
  EXPECT_TRUE(form.Catalog().Edited());
}

TEST_F(MainFormTest, ClosingWithEditsAsksWhetherToSaveThem) {
  EXPECT_TRUE(form.FormCloseQuery());  // nothing loaded
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  EXPECT_TRUE(form.FormCloseQuery());  // nothing edited
  EXPECT_TRUE(view.questions.empty());
  const std::string wx = dir / "local/xs/wx.dat";
  const std::string before = ReadBytes(wx);
  form.CellEdited(0, 3, "金庸");
  view.answer = Answer::kCancel;
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_EQ(view.questions, std::vector<std::string>{SaveEditsQuestion(wx)});
  view.answer = Answer::kNo;
  // 否 lets the window close but does not clear the edit in the grid. That is why the next call,
  // answered with 是, can still write 金庸.
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_EQ(ReadBytes(wx), before);
  view.answer = Answer::kYes;
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_EQ(ReadBytes(wx), Gbk("射雕|Z:\\b\\射雕|300|金庸|0||\r\n天龙|Z:\\b\\天龙|420||0||\r\n"));
  EXPECT_TRUE(form.FormCloseQuery());  // saved: nothing more to ask
  // Three questions for 取消, 否 and 是; the last call finds nothing edited and adds none.
  EXPECT_EQ(view.questions.size(), 3u);
  EXPECT_TRUE(view.errors.empty());
}

// A save that cannot be written keeps the window open with its edits.
TEST_F(MainFormTest, ClosingWhenTheSaveFailsKeepsTheWindow) {
  Apply(MakeLocalLibrary());
  Choose("武侠||wx.dat||||");
  form.CellEdited(0, 3, "金庸");
  std::filesystem::remove(test::FsPath(dir / "local/xs/wx.dat"));
  dir.MakeDirs("local/xs/wx.dat");
  view.answer = Answer::kYes;
  // 是 was answered but the write failed on the folder in the way. Closing now would lose the edit,
  // so the answer is false and the error is shown.
  EXPECT_FALSE(form.FormCloseQuery());
  EXPECT_EQ(view.errors.size(), 1u);
  EXPECT_TRUE(form.Catalog().Edited());
}

// The tree's menu acts on the category it was opened on, not on the rows
// the grid happens to show.
TEST_F(MainFormTest, TheTreesMenuActsOnItsOwnCategoryOrSaysWhyNot) {
  Apply(MakeLocalLibrary());
  WriteLines(dir, "local/ls/gd.dat", {"史记|Z:\\b\\史记|9||0||"});
  Choose("武侠||wx.dat||||");
  Choose("言情||yq.dat||||");  // no such file: the grid keeps 武侠
  view.chosenCsvFile = dir / "out.csv";
  form.ExportCsvClick();
  form.ImportCsvClick();
  // One notice for the export and one for the import, both naming 言情's file. They come before the
  // file dialog, so no dialog opens and no CSV file is written.
  EXPECT_EQ(view.notices,
            (std::vector<std::string>(2, MissingCatalogNotice(dir / "local/xs/yq.dat"))));
  EXPECT_TRUE(view.csvDialogs.empty());
  EXPECT_FALSE(std::filesystem::exists(test::FsPath(dir / "out.csv")));

  // Chosen while the grid kept its edits (取消), the category is loaded
  // when its menu is used, after the question.
  form.CellEdited(0, 3, "金庸");
  view.answer = Answer::kCancel;
  // 取消 keeps 武侠's rows in the grid, while 古代 is the entry selected in the tree. From here on the
  // two differ.
  Choose("古代||gd.dat||||");
  EXPECT_EQ(form.GridRows()[0].BookName(), "射雕");
  view.answer = Answer::kNo;
  // The export needs 古代's rows, so it asks about the edits a second time. 否 drops them, the
  // catalog is loaded, and the CSV then holds 史记 and nothing of 射雕.
  form.ExportCsvClick();
  EXPECT_EQ(view.questions.size(), 2u);
  EXPECT_EQ(form.GridRows()[0].BookName(), "史记");
  EXPECT_NE(ReadBytes(dir / "out.csv").find("史记"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "out.csv").find("射雕"), std::string::npos);
  EXPECT_TRUE(view.errors.empty());
}

}  // namespace
}  // namespace shelvix::app
