#pragma once
// The fixed texts of the main window that its commands put in place.

#include <string>
#include <string_view>
#include <vector>

#include "backups/backup_list.h"
#include "catalog/carry_over.h"
#include "catalog/catalog_shrink.h"
#include "catalog/scan.h"
#include "catalog/start_command.h"
#include "editor/catalog_csv.h"

namespace shelvix::app {

inline constexpr std::string_view kBookFolderPrompt = "请选择超星图书文件的路径：";
inline constexpr std::string_view kReaderFolderPrompt = "请选择SSReader安装目录的路径：";

inline constexpr std::string_view kHomePage = "https://shelvix.org/";
inline constexpr std::string_view kReportAddress = "report@shelvix.org";
inline constexpr std::string_view kReportSubject = "Shelvix报告";

// The about page. The version is the build's, major and minor.
inline constexpr std::string_view kVersionCaption =
    "版本： " SHELVIX_VERSION_MAJOR "." SHELVIX_VERSION_MINOR;
inline constexpr std::string_view kAuthorCaption = "作者：Shelvix 项目组";
inline constexpr std::string_view kTermsCaption =
    "本软件为自由软件，可以自由使用、复制和传播，但不提供任何担保。";

// The progress dialog's first line: how far the walk has come.
std::string ProgressSummary(const ScanTotals& totals);

// The second line of the completion message after a rescan that kept the
// edits: how many books were new, kept, filled from bookinfo.dat, dropped.
std::string CarryOverLine(const CarryOverCounts& counts);
// Its last line when temporary files that runs which died left behind could
// not be removed: how many stay, for the next run to try again.
std::string TemporaryFilesLeftLine(std::size_t left);

// The question before the Start command replaces catalogs with one that
// drops most of their books: each catalog, then the question.
std::string ShrinkQuestion(const std::vector<CatalogShrink>& shrinks);
// The notice after the user declined it: nothing was written, but with
// "更新bookinfo.dat" the books' files were updated before.
std::string ShrinkDeclinedNotice(bool updateBookInfo, std::size_t bookInfoWritten);

// The question before the Start command, without "保留已编辑的书目信息",
// replaces catalogs that hold edits of the user's.
std::string KeepEditsQuestion(const std::vector<CatalogEdits>& edits);

// The rows of the restore dialog, one a backup: when it was taken in the
// local time, what made it, its books and its size. Two rows never read
// the same: a row like one before it is numbered "（2）", "（3）"….
std::vector<std::string> BackupRows(const std::vector<Backup>& backups);
// A size as a file list shows it: "812 字节", "1.4 KB", "2.0 MB".
std::string SizeText(std::size_t bytes);
// The question before the chosen backup replaces the catalog, naming both.
std::string RestoreQuestion(const Backup& backup, const std::string& path);
// The notice once it has.
std::string RestoredNotice(const Backup& backup, const std::string& path);
// The notice in place of the dialog when the catalog has no backup.
std::string NoBackupsNotice(const std::string& path);

// The notice after the completion message when the Start command left books
// out of the catalog: how many, and the first kLeftOutBooksShown of their
// folders, one a line.
inline constexpr std::size_t kLeftOutBooksShown = 3;
std::string LeftOutBooksNotice(const StringList& folders);
// The same for folders that could not be read.
std::string UnreadableFoldersNotice(const StringList& folders);

// The notice after the user stopped the Start command that was updating the
// book information files: no catalog, and how many of those files were
// created or updated before the stop, each whole.
std::string CancelledNotice(std::size_t bookInfoWritten);

// The question before "保存修改" overwrites a catalog file that changed on
// disk since the grid read it: the file's path, and whether to overwrite.
std::string OverwriteChangedCatalogQuestion(const std::string& path);

// Before the grid shows another catalog, or the window closes, while the
// grid holds edits not saved to the catalog file at `path`.
std::string SaveEditsQuestion(const std::string& path);

// A command of the tree's menu on a category whose catalog file is not
// there.
std::string MissingCatalogNotice(const std::string& path);

// "保存修改" before any catalog was loaded into the grid.
inline constexpr std::string_view kNothingToSaveNotice =
    "表格里没有打开的书目，没有要保存的修改。请先在左边选择一个类别。";

// lblFindCount: "显示 N / M 本", the rows shown and the records.
std::string FindCountText(std::size_t shown, std::size_t records);

// The notice after "从CSV导入…": how many records changed, and the first
// kUnmatchedRowsShown of the rows whose 地址 named no record.
inline constexpr std::size_t kUnmatchedRowsShown = 10;
std::string CsvImportNotice(const editor::CsvImport& outcome);
// The notice when "从CSV导入…" refuses the file: why, as a sentence.
std::string CsvRefusedNotice(std::string_view reason);

// memHelp: lines ending with CR LF, paragraphs indented by four blanks.
std::string HelpText();
// memHistory: a date line and a text line per release, CR LF between lines.
std::string HistoryText();

}  // namespace shelvix::app
