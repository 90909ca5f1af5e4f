/*
 * Composes the Chinese notices, questions and labels that the form hands to its view; nothing here
 * shows a box or changes a file. The functions keep no state between calls, and apart from the
 * help page, which looks up the default catalog directory, their results follow from their
 * arguments. The help and history pages are joined with CR LF, while the box texts use a plain
 * "\n". Long lists of folders or unmatched rows are cut at a limit from the header, but the full
 * count stands in the heading.
 */
#include "app/form_texts.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <vector>

#include "formats/paths.h"
#include "platform/fs.h"
#include "platform/local_time.h"

namespace shelvix::app {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Breaks go between lines only, so an empty list gives an empty text and the last line ends
// without one. HelpText appends its own final break; HistoryText does not.
std::string JoinWithBreaks(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += kLineBreak;
    text += lines[i];
  }
  return text;
}

// Where a catalog goes that is not written into the book folder, as the
// user knows the place: the program's directory (on Windows), or the
// per-user data directory named as a shell would, "~" for the home folder.
std::string DefaultCatalogPlace() {
  const std::string directory = DefaultCatalogDirectory();
  if (directory == platform::ProgramDirectory()) return "程序所在的目录";
  std::string shown = directory;
  // getenv returns null when HOME is unset, and a std::string must not be built from null.
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home ? home : "";
  // The added "/" makes the match end at a whole folder name: with HOME "/home/an", "/home/anna/x"
  // stays as it is. An empty HOME is ruled out first, since a bare "/" would match any absolute
  // path.
  if (!homeFolder.empty() && shown.starts_with(homeFolder + "/")) {
    // The rest keeps its leading slash: "/home/an/data" becomes "~/data".
    shown = "~" + shown.substr(homeFolder.size());
  }
  // The closing blank sets the path off from the "中。" that HelpText puts after it.
  return "个人数据目录 " + shown + " ";
}

}  // namespace

std::string CarryOverLine(const CarryOverCounts& counts) {
  // Two lines, each short enough that no box breaks a count from its word.
  return "新增" + std::to_string(counts.added) + "本，保留编辑" + std::to_string(counts.kept) +
         "本，\n从bookinfo.dat补充" + std::to_string(counts.filled) + "本，移除" +
         std::to_string(counts.dropped) + "本";
}

// Zero would read as a sentence too, so the Start command appends this only when some files are
// left.
std::string TemporaryFilesLeftLine(std::size_t left) {
  return std::to_string(left) + "个旧的临时文件未能删除。";
}

std::string SaveEditsQuestion(const std::string& path) {
  return "是否保存对“" + path + "”的修改？";
}

std::string MissingCatalogNotice(const std::string& path) {
  return "这个类别的书目文件“" + path + "”不存在。";
}

// 是 must mean overwrite: SaveBookGrid writes the file on that answer alone.
std::string OverwriteChangedCatalogQuestion(const std::string& path) {
  return "书目文件在读入表格后已被改动：\n" + path + "\n保存修改将覆盖这些改动。是否仍要保存？";
}

// Each catalog's facts end in a line break, so the question stands on a line of its own, worded in
// the plural from two catalogs on.
std::string ShrinkQuestion(const std::vector<CatalogShrink>& shrinks) {
  std::string question;
  for (const CatalogShrink& shrink : shrinks) question += ShrinkFacts(shrink) + "\n";
  return question + (shrinks.size() > 1 ? "仍要替换这些书目吗？" : "仍要替换这个书目吗？");
}

std::string ShrinkDeclinedNotice(bool updateBookInfo, std::size_t bookInfoWritten) {
  std::string notice = "书目没有替换，没有写入任何书目。";
  if (updateBookInfo) {
    notice += "\n各书的bookinfo.dat已经更新：写入了" + std::to_string(bookInfoWritten) + "个。";
  }
  return notice;
}

// The wording is tied to the buttons: the Start command maps 是 to keeping the edits, 否 to dropping
// them and cancel to stopping.
std::string KeepEditsQuestion(const std::vector<CatalogEdits>& edits) {
  std::string question;
  for (const CatalogEdits& catalog : edits) {
    question += "“" + catalog.path + "”中有" + std::to_string(catalog.books) +
                "本书的书名、作者、SS号或日期是编辑过的，新的书目里没有这些编辑。";
  }
  return question + "是否保留这些编辑？";
}

namespace {

// Shared by the rows, the question and the notice, so a backup carries the same time in all three.
std::string LocalTimeOf(const Backup& backup) {
  return platform::LocalTimeText(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(backup.taken));
}

}  // namespace

std::string SizeText(std::size_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " 字节";
  const auto tenths = [](std::size_t value, std::size_t unit) {
    // Tenths in whole numbers, with half a unit added to round to the nearest: 1587 bytes give
    // 16382 / 1024 = 15, shown as "1.5", and 1588 give 16392 / 1024 = 16, shown as "1.6".
    const std::size_t scaled = (value * 10 + unit / 2) / unit;
    return std::to_string(scaled / 10) + "." + std::to_string(scaled % 10);
  };
  if (bytes < 1024 * 1024) return tenths(bytes, 1024) + " KB";
  return tenths(bytes, 1024 * 1024) + " MB";
}

// Rows must keep the order and number of the backups, because the restore command uses the chosen
// row's index to pick from the same list.
std::vector<std::string> BackupRows(const std::vector<Backup>& backups) {
  std::vector<std::string> rows;
  std::map<std::string, int> seen;
  for (const Backup& backup : backups) {
    // With no maker recorded, its column is left out together with its blanks.
    const std::string madeBy = backup.madeBy.empty() ? "" : backup.madeBy + "    ";
    std::string row = LocalTimeOf(backup) + "    " + madeBy + std::to_string(backup.lines) +
                      "本书    " + SizeText(backup.size);
    // Taken within one second, by the same command, with the same books and
    // size.
    if (const int earlier = seen[row]++; earlier > 0) {
      // The count is kept under the row's text before numbering, so the first of three equal rows
      // stays plain and the others get 2 and 3.
      row += "（" + std::to_string(earlier + 1) + "）";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string RestoreQuestion(const Backup& backup, const std::string& path) {
  return "是否用" + LocalTimeOf(backup) + "的备份（" + std::to_string(backup.lines) +
         "本书）替换书目“" + path + "”？\n替换前的书目也会留下备份。";
}

std::string RestoredNotice(const Backup& backup, const std::string& path) {
  return "已用" + LocalTimeOf(backup) + "的备份恢复书目“" + path + "”。";
}

std::string NoBackupsNotice(const std::string& path) { return "书目“" + path + "”还没有备份。"; }

namespace {

// The heading, then the first kLeftOutBooksShown folders, one a line.
std::string FolderListNotice(std::string text, const StringList& folders) {
  for (std::size_t i = 0; i < folders.size() && i < kLeftOutBooksShown; ++i) {
    text += '\n';
    text += folders[i];
  }
  // Exactly three folders are listed in full; a fourth brings the dots instead of its name.
  if (folders.size() > kLeftOutBooksShown) text += "\n……";
  return text;
}

}  // namespace

std::string LeftOutBooksNotice(const StringList& folders) {
  return FolderListNotice(
      "有" + std::to_string(folders.size()) + "本书的文件夹名含有“|”或换行，未列入书目：", folders);
}

std::string UnreadableFoldersNotice(const StringList& folders) {
  return FolderListNotice(
      "有" + std::to_string(folders.size()) + "个文件夹无法读取，其中的书未列入书目：", folders);
}

// Shown only when updating bookinfo.dat was chosen; otherwise a cancelled run ends without a
// notice.
std::string CancelledNotice(std::size_t bookInfoWritten) {
  return "书目整理已取消，未生成书目。取消前已创建或更新" + std::to_string(bookInfoWritten) +
         "个bookinfo.dat文件，每个都是完整的。";
}

std::string HelpText() {
  return JoinWithBreaks({
             "Shelvix",
             "",
             "为什么写这个东东：",
             "    重装系统时，超星阅读器的目录被清掉了，阅读器里的书目也随之丢失，"
             "只好在硬盘上一本一本地找书。为此写了这个小工具。",
             "",
             "使用方法：",
             "    在“图书目录”中输入存放图书的目录，或者用“浏览”按钮选择它，然后点“开始”，"
             "就会生成该目录及其所有子目录中图书的书目。",
             "    把生成的书目复制到超星阅读器的书目中（选中“将书目加到阅读器”即可自动完成），"
             "就可以在阅读器的目录树和书目列表中选书，不必再到硬盘上去找。",
             // Neither file can be written on a read-only medium.
             "    "
             "要为只读文件夹（例如光盘）生成书目，请去掉选项“将目录文件bklist.dat放在图书所在目录”"
             "和“更新bookinfo.dat”，bklist.dat就会放在" +
                 DefaultCatalogPlace() + "中。",
             "",
             "已知问题：",
             "    "
             "存放在名称含有句点“.”的目录下的图书，不能从阅读器中直接打开；请先给这样的目录改名。",
             "",
             "欢迎使用，欢迎交流！",
             "   ",
             "Shelvix 项目组",
             "主页：" + std::string(kHomePage),
             "EMail：" + std::string(kReportAddress),
         }) +
         std::string(kLineBreak);
}

std::string ProgressSummary(const ScanTotals& totals) {
  return "已找到 " + std::to_string(totals.books) + " 本书，已读 " +
         std::to_string(totals.folders) + " 个文件夹";
}

std::string HistoryText() {
  return JoinWithBreaks({
      "2003-5-20",
      "  发布1.0，完成书目生成功能。",
      "2003-5-21",
      "  发布1.1，增加直接将书目加到超星阅读器中功能。",
      "2003-6-5",
      "  发布1.2，增加在生成书目的同时更新书信息文件(bookinfo.dat)。",
      "2003-12-4",
      "  发布1.3，可以生成只读文件夹（光盘）的上的超星文件的书目，增加书目编辑的功能。",
  });
}

// The form refreshes this with each redraw of the rows, passing the filtered count first and then
// the whole catalog's.
std::string FindCountText(std::size_t shown, std::size_t records) {
  return "显示 " + std::to_string(shown) + " / " + std::to_string(records) + " 本";
}

// The reason must come without a closing stop, as one is added here.
std::string CsvRefusedNotice(std::string_view reason) { return std::string(reason) + "。"; }

// By the time this is shown, the changes are edits in the grid and not yet in the catalog file,
// hence the reminder to save. Rows with differing page counts and rows without a match are
// reported separately, even when nothing changed.
std::string CsvImportNotice(const editor::CsvImport& outcome) {
  std::string notice = outcome.changed.empty()
                           ? std::string("导入完成：没有书目有改动。")
                           : "导入完成：" + std::to_string(outcome.changed.size()) +
                                 "本书目有改动，保存修改后写入书目。";
  if (outcome.otherPages > 0) {
    notice += "\n" + std::to_string(outcome.otherPages) +
              "行的页数与书目不同，没有导入：页数是从书的文件夹数出来的，不从CSV取回。";
  }
  if (outcome.unmatched.empty()) return notice;
  notice += "\n" + std::to_string(outcome.unmatched.size()) + "行的地址没有对应的书目：";
  for (std::size_t i = 0; i < outcome.unmatched.size() && i < kUnmatchedRowsShown; ++i) {
    notice += "\n第" + std::to_string(outcome.unmatched[i].row) + "行 " + outcome.unmatched[i].url;
  }
  // Ten unmatched rows appear in full; from eleven on, the first ten are followed by dots.
  if (outcome.unmatched.size() > kUnmatchedRowsShown) notice += "\n……";
  return notice;
}

}  // namespace shelvix::app
