/*
 * Runs the shelvix-cli commands. Run takes the arguments with the command name at index 0, hands
 * them to the function for that command and returns its exit status; help and version it answers
 * itself. The command functions parse first, through ArgumentReader, then call the catalog,
 * backup, editor or reader code, writing results to `out` and what the user should notice to
 * `err`. Wrong usage travels as UsageError and other failures as std::exception, and Run turns
 * both into a message and a status. Generate and Check both walk folders through a
 * GenerateObserver, which ties the walk to the progress line and to Ctrl+C, and both finish that
 * line before they write anything else.
 */
#include "cli/cli.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "backups/backup_list.h"
#include "backups/escaped_name.h"
#include "backups/replace.h"
#include "backups/restore.h"
#include "catalog/collection_check.h"
#include "catalog/start_command.h"
#include "cli/counted.h"
#include "cli/progress.h"
#include "editor/catalog_csv.h"
#include "formats/line_file.h"
#include "formats/message_texts.h"
#include "formats/paths.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/interrupt.h"
#include "reader/reader_installation.h"
#include "reader/reader_paths.h"
#include "reader/registration.h"

namespace shelvix::cli {
namespace {

// The commands and their operands: all that wrong usage repeats, so that
// the message above it stays on the screen.
constexpr std::string_view kSynopsis =
    "Usage: shelvix-cli generate [options] [--] BOOKDIR...\n"
    "       shelvix-cli register [--reader DIR] [--] CATALOG\n"
    "       shelvix-cli reader-path\n"
    "       shelvix-cli backups [CATALOG]\n"
    "       shelvix-cli restore [--to FILE] [--] BACKUP\n"
    "       shelvix-cli remove [--] CATALOG\n"
    "       shelvix-cli export [--] CATALOG FILE.csv\n"
    "       shelvix-cli import [--] FILE.csv CATALOG\n"
    "       shelvix-cli check [--catalog FILE] [--csv FILE] [--no-sizes] [--jobs N] [--quiet] [--] "
    "BOOKDIR...\n"
    "       shelvix-cli --help | --version\n";

// The help after the synopsis, up to the default place of the catalog.
constexpr std::string_view kUsageHead =
    "\n"
    "generate: writes a catalog bkList.dat of the books (folders of 0*.pdg page\n"
    "files) below each BOOKDIR, in the order given. Nothing else is changed\n"
    "unless asked:\n"
    "  --bookinfo             create or update each book's bookinfo.dat\n"
    "  --keep-edits           keep the title, author, SS number and date of each\n"
    "                         book found in the catalog being replaced (and, with\n"
    "                         --add-to-reader, in the reader's copy, which wins)\n"
    "  --bookinfo-fields      take a book's author and SS number from its\n"
    "                         bookinfo.dat where none is kept\n"
    "  --catalog-in-book-dir  write bkList.dat into BOOKDIR (only one can be given)\n"
    "  --output FILE          write the catalog to FILE\n"
    "  --quiet                no progress display\n"
    "  --jobs N               folders read in parallel (default 64; 1 reads\n"
    "                         them one by one)\n"
    "  --add-to-reader        register the catalog with the reader, as register\n"
    "                         does\n"
    "  --reader DIR           the reader's installation directory (default: the\n"
    "                         one it recorded); under Wine the url fields use\n"
    "                         the drives of the prefix holding DIR\n"
    "  --allow-shrink         replace a catalog of 20 books or more even when the\n"
    "                         new one keeps fewer than half of them (else: exit 1)\n";

// The text holds the placeholder {registry}, which Usage() replaces at run time, because the place
// differs by platform and a constexpr text cannot hold it. Usage() replaces the first occurrence,
// so the placeholder must stay in the text exactly once.
constexpr std::string_view kUsageTail =
    "A book whose folder name holds \"|\" or a line break, which a catalog\n"
    "record cannot hold, is left out and named on standard error, and so is a\n"
    "folder that may not be read; any other failure to read a folder ends the\n"
    "run before the catalog is written.\n"
    "\n"
    "register: copies CATALOG into the reader's local library DIR/local as its\n"
    "library \"书目整理\" and enters that library in liblist.dat.\n"
    "\n"
    "backups: lists the backups of CATALOG (default: of every file), newest\n"
    "first: time, what replaced the file (开始, 保存修改, 导入, 恢复,\n"
    "加到阅读器, 移除), lines (books), original file, backup; a control\n"
    "character in a path is written as %XX. A catalog or reader's file\n"
    "replaced with other bytes is first copied into the backup folder (the\n"
    "per-user data directory's backups/); the last 20 of each are kept.\n"
    "\n"
    "restore: puts BACKUP back in place of the file it was taken of, or of\n"
    "FILE; the file it replaces is backed up first.\n"
    "\n"
    "remove: copies CATALOG into the backup folder, then removes it.\n"
    "\n"
    "reader-path: prints the reader's installation directory as it recorded it\n"
    "in {registry}.\n"
    "\n"
    "export: writes CATALOG as CSV for a spreadsheet (UTF-8 with a byte-order\n"
    "mark, the grid's titles as the first row). FILE.csv may be an earlier\n"
    "export, but not CATALOG itself or any other existing file; a file that\n"
    "begins as an export does is never read as a catalog.\n"
    "\n"
    "import: takes back 书名, 作者, SS号 and 日期 of each row of FILE.csv whose\n"
    "地址 names a record of CATALOG (letter case aside); 页数 and every other\n"
    "record stay. Rows that name no record are listed on standard error. A\n"
    "malformed file, or a field holding \"|\" or a line break, changes nothing.\n"
    "\n"
    "check: reads the books below each BOOKDIR as generate does and writes\n"
    "nothing but the --csv FILE. One line per problem, KIND<TAB>FOLDER<TAB>DETAIL,\n"
    "KIND one of missing-pages, empty-pages (page files of 0 bytes; --no-sizes\n"
    "skips the one status call per page they need), page-count (bookinfo.dat\n"
    "gives another), duplicate (the same SS number, or the same title and page\n"
    "count), and with --catalog FILE book-gone (a record whose folder is gone or\n"
    "holds no page) and not-in-catalog; a summary on standard error. --csv FILE\n"
    "writes the report as CSV (UTF-8 with a byte-order mark; 问题, 书名, 文件夹,\n"
    "详情), over no file but an earlier report. Exit status 0 when nothing was\n"
    "found, 1 when something was or on Ctrl+C.\n"
    "\n"
    "Ctrl+C stops generate before the catalog is written, telling how many\n"
    "bookinfo.dat files were written by then; a second Ctrl+C ends it at once.\n"
    "\n"
    "Exit status: 0 done, 1 a notice, a catalog that would shrink or a stop by\n"
    "Ctrl+C (the message is on standard error), 2 an error, 64 wrong usage.\n";

// The usage text. It names the place the catalog goes to by default, the
// per-user data directory, or on Windows the program's own directory where
// it is writable; and where the reader's record is read.
std::string Usage() {
  // A copy is needed because the constant cannot be edited in place. If the placeholder were
  // missing, find would give npos and replace would throw std::out_of_range, so asking for help
  // would end as an error.
  std::string tail(kUsageTail);
  const std::string_view place = "{registry}";
  tail.replace(tail.find(place), place.size(), ReaderRegistryPlace());
  return std::string(kSynopsis) + std::string(kUsageHead) +
         "Without --catalog-in-book-dir or --output the catalog goes to\n  " +
         DefaultCatalogDirectory() + "\n" + tail;
}

// Thrown by the parsing functions and caught in Run, which adds the synopsis and returns
// kExitUsage. It does not derive from std::exception, so a handler for that type does not catch
// it; Run needs its separate handler.
struct UsageError {
  std::string message;
};

// What ParseGenerate makes of the arguments. `quiet` steers the display alone and so stays out of
// the request. `haveReader` is kept apart from the directory's text, so that --reader with an
// empty value still counts as given and the recorded reader is not looked up.
struct GenerateArguments {
  StartRequest request;
  bool quiet = false;
  bool haveReader = false;
  bool allowShrink = false;
};

// Accepts plain decimal digits from 1 to 1024 and nothing around them. from_chars stops at the
// first character it cannot use, so "8x" parses as 8 but leaves `end` before the x and is refused.
// An empty text, "-1", "+4", " 8" and a number too large for unsigned are refused as well.
unsigned ParseJobs(const std::string& text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 1024) {
    throw UsageError{"--jobs needs a number from 1 to 1024"};
  }
  return jobs;
}

// The arguments after the command, one at a time. Before "--" an argument
// beginning with "-" is an option; after it every argument is an operand, so
// that a folder named "-x" can be given.
class ArgumentReader {
 public:
  // Keeps a reference, so the vector must outlive the reader; the callers pass the vector they
  // were given themselves.
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next argument; false when none is left.
  bool Next() {
    // The increment comes first, which skips the command at index 0. The first "--" is swallowed
    // and sets afterDashes_; a second one is returned as an operand. With generate -- -x, the
    // first call passes over "--" and stops at "-x", which is then no option.
    while (++at_ < args_.size()) {
      if (afterDashes_ || args_[at_] != "--") return true;
      afterDashes_ = true;
    }
    return false;
  }
  // Valid only after Next() returned true; before that it gives the command, and after the end the
  // index is out of range.
  const std::string& Current() const { return args_[at_]; }
  // A lone "-" counts as an option too, and since no command knows it, it ends as an unknown
  // option.
  bool IsOption() const { return !afterDashes_ && Current().starts_with('-'); }
  // The value that follows the current option, which `need` describes.
  const std::string& Value(std::string_view need) {
    // The reference is bound to the option's own string, so it still names the option after at_
    // moves on and the message can quote it. The value is taken as it stands, even when it begins
    // with "-" or is "--", and Next() then continues behind it.
    const std::string& option = Current();
    if (++at_ == args_.size()) throw UsageError{option + " needs " + std::string(need)};
    return args_[at_];
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t at_ = 0;  // args_[0] is the command
  bool afterDashes_ = false;
};

// What is wrong with the book directories, as wrong usage.
std::string DirectoriesUsage(const DirectoriesProblem& problem, const StartRequest& request) {
  // Returns a reference to the path as the user typed it, so that the messages quote what was
  // given. The indexes come from CheckBookDirectories and must belong to this same request.
  const auto path = [&request](std::size_t i) -> const std::string& {
    return request.bookDirectories[i].path;
  };
  switch (problem.fault) {
    // One fault covers two cases: no directory given at all, and a directory given as an empty
    // argument. The size of the list tells them apart.
    case DirectoriesFault::kEmpty:
      return request.bookDirectories.empty() ? "generate needs a book directory"
                                             : "a book directory cannot be an empty argument";
    case DirectoriesFault::kMissing:
      return "book directory " + path(problem.first) + " does not exist";
    // Compares the typed texts to choose the wording. The same text twice is "given twice"; two
    // spellings of one directory, such as books and ./books, are both quoted, since the user may
    // not see that they are the same.
    case DirectoriesFault::kGivenTwice:
      if (path(problem.first) == path(problem.second)) {
        return "book directory " + path(problem.second) + " is given twice";
      }
      return "book directory " + path(problem.second) + " is the directory " + path(problem.first);
    case DirectoriesFault::kInside:
      return "book directory " + path(problem.second) + " lies inside " + path(problem.first);
    case DirectoriesFault::kSeveralHoldingTheCatalog:
      return "--catalog-in-book-dir takes only one book directory";
  }
  return {};
}

// Turns the arguments into a StartRequest and throws UsageError when they do not fit together. It
// leaves confirmDroppingEdits unset, so edits that are not kept are dropped without a question,
// and Generate reports them afterwards.
GenerateArguments ParseGenerate(const std::vector<std::string>& args) {
  GenerateArguments parsed;
  StartRequest& request = parsed.request;
  // StartRequest sets these two by default. They are switched off here, so that a plain generate
  // writes the catalog and touches neither the bookinfo.dat files nor the reader unless an option
  // asks for it.
  request.updateBookInfo = false;
  request.addToReader = false;
  ArgumentReader arguments(args);
  while (arguments.Next()) {
    const std::string& arg = arguments.Current();
    if (!arguments.IsOption()) {
      request.bookDirectories.push_back({arg, {}});
    } else if (arg == "--bookinfo") {
      request.updateBookInfo = true;
    } else if (arg == "--keep-edits") {
      request.carriedOver.edits = true;
    } else if (arg == "--bookinfo-fields") {
      request.carriedOver.bookInfoFields = true;
    } else if (arg == "--catalog-in-book-dir") {
      request.catalogInBookDirectory = true;
    } else if (arg == "--output") {
      // An empty catalogPath means that no file was chosen, so an empty value has to be refused
      // here; it would otherwise be taken as if --output had not been given.
      request.catalogPath = arguments.Value("a file");
      if (request.catalogPath.empty()) throw UsageError{"--output needs a file"};
    } else if (arg == "--jobs") {
      request.jobs = ParseJobs(arguments.Value("a number"));
    } else if (arg == "--allow-shrink") {
      parsed.allowShrink = true;
    } else if (arg == "--quiet") {
      parsed.quiet = true;
    } else if (arg == "--add-to-reader") {
      request.addToReader = true;
    } else if (arg == "--reader") {
      request.readerDirectory = arguments.Value("a directory");
      parsed.haveReader = true;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  // Checked after the loop, because the two options may come in either order.
  if (request.catalogInBookDirectory && !request.catalogPath.empty()) {
    throw UsageError{"--catalog-in-book-dir and --output exclude each other"};
  }
  // Has to wait until all arguments are read, since --catalog-in-book-dir may follow the
  // directories and changes what is allowed. A missing directory is let through, so that
  // RunStartCommand reports it as a notice and the exit status is 1 rather than 64.
  if (const std::optional<DirectoriesProblem> problem =
          CheckBookDirectories(request.bookDirectories, request.catalogInBookDirectory)) {
    // A missing directory is a notice of the run, as in the window.
    if (problem->fault != DirectoriesFault::kMissing)
      throw UsageError{DirectoriesUsage(*problem, request)};
  }
  // Refused unless allowed: the facts go to standard error.
  if (!parsed.allowShrink) {
    // Answering false makes RunStartCommand stop without writing a catalog and list the shrinks in
    // declinedShrinks, which Generate prints. With --allow-shrink the function stays empty, and an
    // empty one means that the catalogs are replaced.
    request.confirmShrink = [](const std::vector<CatalogShrink>&) { return false; };
  }
  return parsed;
}

// "3 new, 7 kept with their edits, 1 dropped, " as far as asked for.
std::string CarryOverSummary(const StartRequest& request, const CarryOverCounts& counts) {
  // Each part ends in a comma and a space, because Generate goes on with "catalog" and the path.
  // With both options and counts of 3 added, 7 kept, 2 filled and 1 dropped the result is "3 new,
  // 7 kept with their edits, 2 filled from bookinfo.dat, 1 dropped, ".
  std::string summary;
  if (request.carriedOver.edits) {
    summary += std::to_string(counts.added) + " new, " + std::to_string(counts.kept) +
               " kept with their edits, ";
  }
  if (request.carriedOver.bookInfoFields) {
    summary += std::to_string(counts.filled) + " filled from bookinfo.dat, ";
  }
  // The same condition as above, tested again so that the dropped count comes after the filled
  // one.
  if (request.carriedOver.edits) summary += std::to_string(counts.dropped) + " dropped, ";
  return summary;
}

// Shows the walk on the progress line when there is one, and stops it when
// the user pressed Ctrl+C.
class GenerateObserver : public ScanObserver {
 public:
  // `progress` may be null, which means no display, and is not owned. `interrupted` must hold a
  // function, as CancelRequested calls it without a test; calling an empty one would throw
  // std::bad_function_call.
  GenerateObserver(TerminalProgress* progress, std::function<bool()> interrupted)
      : progress_(progress), interrupted_(std::move(interrupted)) {}
  void FolderVisited(const ScanTotals& totals, const std::string& folder) override {
    if (progress_) progress_->FolderVisited(totals, folder);
  }
  // Passes the state on when the walk asks for it. A true answer is what makes a scan end with
  // ScanCancelled, which Generate and Check catch.
  bool CancelRequested() override { return interrupted_(); }

 private:
  TerminalProgress* progress_;
  std::function<bool()> interrupted_;
};

// What a stopped generation leaves: no catalog, and with --bookinfo the
// files written by then, each whole.
std::string CancelledLine(const StartRequest& request, const ScanCancelled& cancelled) {
  // Without --bookinfo the first clause is the whole line. With it and 3 files written, the line
  // goes on with "; 3 bookinfo.dat files created or updated, each complete", so that the user
  // knows what has changed on disk.
  std::string line = "Cancelled before the catalog was written";
  if (request.updateBookInfo) {
    line += "; " +
            Counted(static_cast<long long>(cancelled.bookInfoWritten), "bookinfo.dat file",
                    "bookinfo.dat files") +
            " created or updated, each complete";
  }
  return line;
}

// The reader's directory as it recorded it; nullopt, with the reason on
// `err`, when the recorded path cannot be reached.
std::optional<std::string> RecordedReaderDirectory(std::ostream& err) {
  // A problem is printed here, so callers return kExitNotice on nullopt without a message of their
  // own. When there is no problem the path is returned even if it is empty; a caller that needs
  // one must test for that, as ReaderPath does.
  RecordedReader reader = FindRecordedReader();
  if (!reader.problem.empty()) {
    err << reader.problem << '\n';
    return std::nullopt;
  }
  // The move is written out because a member of a local object is not moved by a plain return; it
  // would be copied.
  return std::move(reader.path);
}

int Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             Terminal terminal) {
  // Parsing comes before everything else, so wrong usage throws before a file is read or the
  // reader is looked up.
  GenerateArguments parsed = ParseGenerate(args);
  // The recorded reader is looked up only when it is needed, so that a
  // broken registry value cannot stop a plain generation.
  if (parsed.request.addToReader && !parsed.haveReader) {
    std::optional<std::string> reader = RecordedReaderDirectory(err);
    if (!reader) return kExitNotice;
    parsed.request.readerDirectory = std::move(*reader);
  }
  // Made in any case, but it gets to show folders only when the observer below is given its
  // address.
  TerminalProgress progress(err, terminal.clearsLineByEscape);
  // Caught for the walk only: the first Ctrl+C stops it between two folders,
  // so that the files written by then can be told of.
  const platform::InterruptCatcher interrupt;
  // The display needs an error stream that is a terminal and no --quiet. A function given in
  // `terminal.interrupted` takes the place of the real Ctrl+C state. The observer refers to
  // `progress` and `interrupt`, so it is declared after both and destroyed before them.
  GenerateObserver observer(
      terminal.errorIsTerminal && !parsed.quiet ? &progress : nullptr,
      terminal.interrupted ? terminal.interrupted : [&interrupt] { return interrupt.Requested(); });
  // The request holds a plain pointer, so the observer must live until RunStartCommand has
  // returned.
  parsed.request.observer = &observer;
  StartOutcome outcome;
  try {
    outcome = RunStartCommand(parsed.request);
  } catch (const ScanCancelled& cancelled) {
    // The progress line is on the same stream as the messages, so it is finished on all three ways
    // out of the run, before the next text goes to `err`: here, in the handler below and after
    // success.
    progress.Finish();
    err << CancelledLine(parsed.request, cancelled) << '\n';
    return kExitNotice;
  } catch (...) {
    // Finishes the line, then lets the error go on unchanged to Run, which prints it and chooses
    // the status.
    progress.Finish();
    throw;
  }
  progress.Finish();
  // Filled only when confirmShrink answered false, that is, without --allow-shrink. No catalog was
  // written then, so the function returns before the parts that describe a finished run.
  if (!outcome.declinedShrinks.empty()) {
    for (const CatalogShrink& shrink : outcome.declinedShrinks) err << ShrinkFacts(shrink) << '\n';
    err << "No catalog was written; --allow-shrink replaces "
        << (outcome.declinedShrinks.size() > 1 ? "them" : "it") << " all the same.\n";
    return kExitNotice;
  }
  // The edits stay to be had in the backup of the catalog they were in,
  // the newest, made by this run.
  for (const CatalogEdits& edits : outcome.droppedEdits) {
    // Must be asked after the run, since the run itself makes the backup. The list is newest
    // first, so the front entry is the one to name; when the list is empty, the message ends
    // without naming a backup.
    const std::vector<Backup> backups = ListBackups(edits.path);
    err << edits.path << ": " << Counted(static_cast<long long>(edits.books), "book's", "books'")
        << " edited title, author, SS number or date not kept (--keep-edits keeps them)";
    if (!backups.empty()) err << "; the old catalog is backed up as " << backups.front().path;
    err << '\n';
  }
  // Notices go to standard error, but the completion message, which is the
  // command's result, goes to standard output.
  for (const std::string& notice : outcome.notices) err << notice << '\n';
  for (const std::string& folder : outcome.totals.leftOut) {
    err << "skipped: name holds | or a line break: " << folder << '\n';
  }
  for (const std::string& folder : outcome.totals.unreadable) {
    err << "skipped: cannot be read: " << folder << '\n';
  }
  // One line is put together from parts that each end in ", ", so that the optional ones can be
  // left out; the catalog's path closes it. A typical result is "9 books, 1200 pages, catalog" and
  // the path.
  if (outcome.completed) {
    out << kCompletionMessage << '\n'
        << Counted(static_cast<long long>(outcome.totals.books), "book", "books") << ", "
        << Counted(outcome.totals.pages, "page", "pages") << ", ";
    if (outcome.carriedOver) out << CarryOverSummary(parsed.request, *outcome.carriedOver);
    if (outcome.totals.temporaryFilesLeft) {
      out << Counted(static_cast<long long>(outcome.totals.temporaryFilesLeft),
                     "stale temporary file", "stale temporary files")
          << " not removed, ";
    }
    out << "catalog " << outcome.catalogPath << '\n';
  }
  // Depends on the notices alone. A catalog can be written and the status still be 1, for instance
  // when the registration could not be done. Skipped folders and dropped edits are reported above
  // but do not change the status.
  return outcome.notices.empty() ? kExitOk : kExitNotice;
}

// register [--reader DIR] CATALOG
int Register(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // `haveReader` is separate from the text for the same reason as in GenerateArguments: a given
  // but empty directory must not start the lookup of the recorded one.
  std::string readerDirectory;
  bool haveReader = false;
  std::string catalog;
  ArgumentReader arguments(args);
  while (arguments.Next()) {
    const std::string& arg = arguments.Current();
    if (!arguments.IsOption()) {
      if (!catalog.empty()) throw UsageError{"only one catalog can be given"};
      catalog = arg;
    } else if (arg == "--reader") {
      readerDirectory = arguments.Value("a directory");
      haveReader = true;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (catalog.empty()) throw UsageError{"register needs a catalog file"};
  if (!haveReader) {
    std::optional<std::string> reader = RecordedReaderDirectory(err);
    if (!reader) return kExitNotice;
    readerDirectory = std::move(*reader);
  }
  // The result is not used. The call stands here so that an exception from reading the catalog
  // ends the command before AddToReader is called.
  editor::ReadCatalogFile(catalog);
  const RegistrationOutcome registration = AddToReader(readerDirectory, catalog);
  // A notice is an expected problem and gives status 1; an exception from AddToReader would reach
  // Run and give status 2.
  if (registration.notice) {
    err << *registration.notice << '\n';
    return kExitNotice;
  }
  out << "registered " << catalog << " with the reader in " << readerDirectory << '\n';
  return kExitOk;
}

// The one CATALOG of backups and remove; empty when none is given.
std::string CatalogOperand(const std::vector<std::string>& args) {
  // An empty result means that no operand was given. Backups takes that as every file, while
  // Remove refuses it, so the decision is left to the callers.
  std::string catalog;
  ArgumentReader arguments(args);
  while (arguments.Next()) {
    if (arguments.IsOption()) throw UsageError{"unknown option " + arguments.Current()};
    if (!catalog.empty()) throw UsageError{"only one catalog can be given"};
    catalog = arguments.Current();
    // An empty argument would look the same as none, and backups "" would then list the backups of
    // every file. args[0] puts the command's own name into the message.
    if (catalog.empty()) throw UsageError{args[0] + " needs a catalog file"};
  }
  return catalog;
}

// backups [CATALOG]
int Backups(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string catalog = CatalogOperand(args);
  const std::vector<Backup> backups = ListBackups(catalog);
  // A path's tab or line break would break the line into other fields.
  for (const Backup& backup : backups) {
    // Five fields separated by tabs: time, cause, lines, original path and backup path. An empty
    // cause is written as "-", so that the field is never blank and the columns stay countable for
    // scripts.
    out << backup.time << '\t' << (backup.madeBy.empty() ? "-" : backup.madeBy) << '\t'
        << backup.lines << '\t' << WithoutControlCharacters(backup.originalPath) << '\t'
        << WithoutControlCharacters(backup.path) << '\n';
  }
  // Said apart from the listing, so that a misspelt catalog is not taken
  // for one that was never replaced, and scripts still read an empty list.
  if (backups.empty()) {
    err << (catalog.empty() ? std::string("No backups yet.")
                            : "No backups of \"" + WithoutControlCharacters(catalog) + "\".")
        << '\n';
  }
  return kExitOk;
}

// restore [--to FILE] BACKUP
int Restore(const std::vector<std::string>& args, std::ostream& out) {
  std::string backup;
  std::string to;
  ArgumentReader arguments(args);
  while (arguments.Next()) {
    const std::string& arg = arguments.Current();
    if (!arguments.IsOption()) {
      if (!backup.empty()) throw UsageError{"only one backup can be given"};
      backup = arg;
    } else if (arg == "--to") {
      to = arguments.Value("a file");
      // An empty `to` means the file the backup was taken of, so an empty value must not pass as a
      // chosen target.
      if (to.empty()) throw UsageError{"--to needs a file"};
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (backup.empty()) throw UsageError{"restore needs a backup file"};
  // No backup is an export, so one given is a slip that would put CSV text
  // in place of a catalog.
  editor::RefuseCsvAsCatalog(platform::ReadWholeFile(backup), backup);
  std::string restored;
  // Only NotABackup is translated, to add the hint that --to names a target. Other errors go on to
  // Run as they are.
  try {
    restored = RestoreBackup(backup, to);
  } catch (const NotABackup& error) {
    throw Error(std::string(error.what()) + "; --to FILE puts it in place of FILE");
  }
  // Prints the path that RestoreBackup returned rather than `to`, which is empty when --to was not
  // given.
  out << "restored " << restored << " from " << backup << '\n';
  return kExitOk;
}

// remove CATALOG: the catalog goes into the backups, as a replace would
// put it, and then away; the uninstaller removes the catalog beside the
// program so.
int Remove(const std::vector<std::string>& args, std::ostream& out) {
  const std::string catalog = CatalogOperand(args);
  // CatalogOperand accepts a missing operand for the sake of backups, so remove has to insist on
  // one itself.
  if (catalog.empty()) throw UsageError{"remove needs a catalog file"};
  // Comes before the replace, so that a misspelt path ends here and nothing is written under that
  // name.
  if (!platform::FileExists(catalog)) throw Error("Cannot open file \"" + catalog + "\"");
  // Emptied first, which backs up its bytes; an empty file needs no backup.
  ReplaceKeepingBackups({{catalog, ""}}, WhenUnchanged::kLeaveAlone, BackupCause::kRemoval);
  // Reached only when the replace did not throw, so a failure to back up the catalog leaves the
  // file in its place.
  if (!platform::RemoveFile(catalog)) throw Error("Cannot remove file \"" + catalog + "\"");
  const std::vector<Backup> backups = ListBackups(catalog);
  out << "removed " << catalog;
  if (!backups.empty()) out << ", its backup " << backups.front().path;
  out << '\n';
  return kExitOk;
}

// args[0] is the command itself, so a size above 1 means that something followed it.
int ReaderPath(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 1) throw UsageError{"reader-path takes no arguments"};
  const std::optional<std::string> path = RecordedReaderDirectory(err);
  // With nullopt the reason is already on `err`; an empty path leaves nothing to print. Both give
  // status 1, so a script can rely on a path being there when the status is 0.
  if (!path || path->empty()) return kExitNotice;
  out << *path << '\n';
  return kExitOk;
}

// The two operands of export and import, in their order.
std::pair<std::string, std::string> TwoOperands(const std::vector<std::string>& args,
                                                std::string_view needs) {
  // Collects every operand and counts them at the end, so one message serves for too few and too
  // many. The order is kept as given; what each operand means is up to the caller.
  std::vector<std::string> operands;
  ArgumentReader arguments(args);
  while (arguments.Next()) {
    if (arguments.IsOption()) throw UsageError{"unknown option " + arguments.Current()};
    operands.push_back(arguments.Current());
  }
  if (operands.size() != 2) throw UsageError{args[0] + " needs " + std::string(needs)};
  return {operands[0], operands[1]};
}

int Export(const std::vector<std::string>& args, std::ostream& out) {
  // The catalog comes first here and the CSV file second; Import has them the other way round.
  // Both are plain strings, so the compiler would not notice if the names were swapped.
  const auto [catalog, csv] = TwoOperands(args, "a catalog and a CSV file");
  editor::ExportCatalogCsv(catalog, csv);
  out << "exported " << catalog << " to " << csv << '\n';
  return kExitOk;
}

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto [csv, catalog] = TwoOperands(args, "a CSV file and a catalog");
  // The outcome is a report of what was done. Rows that matched nothing and page counts that
  // differ are told on `err`, but they do not count as a failure and the status stays 0.
  const editor::CsvImport outcome = editor::ImportCatalogCsv(csv, catalog);
  for (const editor::CsvUnmatched& row : outcome.unmatched) {
    err << "row " << row.row << ": no record with url " << row.url << '\n';
  }
  if (outcome.otherPages > 0) {
    err << Counted(static_cast<long long>(outcome.otherPages), "row differs", "rows differ")
        << " in 页数, which is counted from the book's folder and not taken back\n";
  }
  out << Counted(static_cast<long long>(outcome.changed.size()), "record", "records")
      << " changed, " << Counted(static_cast<long long>(outcome.unmatched.size()), "row", "rows")
      << " matched none, catalog " << catalog << '\n';
  return kExitOk;
}

// What ParseCheck makes of the arguments. An empty catalogPath or csvPath means that the option
// was not given, which is why ParseCheck refuses empty values for both.
struct CheckArguments {
  std::vector<std::string> bookDirectories;
  std::string catalogPath;
  std::string csvPath;
  bool pageSizes = true;
  bool quiet = false;
  unsigned jobs = kDefaultScanJobs;
};

// Works like ParseGenerate but only checks that at least one directory was given; how the
// directories relate to one another is examined in Check.
CheckArguments ParseCheck(const std::vector<std::string>& args) {
  CheckArguments parsed;
  ArgumentReader arguments(args);
  while (arguments.Next()) {
    const std::string& arg = arguments.Current();
    if (!arguments.IsOption()) {
      parsed.bookDirectories.push_back(arg);
    } else if (arg == "--catalog") {
      parsed.catalogPath = arguments.Value("a file");
      if (parsed.catalogPath.empty()) throw UsageError{"--catalog needs a file"};
    } else if (arg == "--csv") {
      parsed.csvPath = arguments.Value("a file");
      if (parsed.csvPath.empty()) throw UsageError{"--csv needs a file"};
    } else if (arg == "--no-sizes") {
      parsed.pageSizes = false;
    } else if (arg == "--jobs") {
      parsed.jobs = ParseJobs(arguments.Value("a number"));
    } else if (arg == "--quiet") {
      parsed.quiet = true;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (parsed.bookDirectories.empty()) throw UsageError{"check needs a book directory"};
  return parsed;
}

// A tab inside a name would split its line into more fields.
std::string WithoutTabs(std::string_view text) {
  // The tab becomes the two characters backslash and t, so a name with one tab grows by one
  // character. All other characters pass through unchanged, a backslash included.
  std::string escaped;
  for (const char c : text) {
    if (c == '\t') {
      escaped += "\\t";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// "9 books checked: missing-pages 2, empty-pages 1, ...", the kinds of a
// catalog only with one.
std::string CheckSummary(const CollectionCheck& check, bool withCatalog) {
  std::string summary =
      Counted(static_cast<long long>(check.totals.books), "book", "books") + " checked: ";
  // The value of kBookGone serves as the number of kinds before it. The kinds that need a catalog
  // must therefore stay at the end of the enum, beginning with kBookGone; one placed before it
  // would be listed even without a catalog.
  const std::size_t kinds =
      withCatalog ? kProblemKinds : static_cast<std::size_t>(ProblemKind::kBookGone);
  // The loop index is both the kind and the position in `counts`, so the two must keep the same
  // order. Kinds with a count of 0 are listed too.
  for (std::size_t kind = 0; kind < kinds; ++kind) {
    if (kind > 0) summary += ", ";
    summary += std::string(KindName(static_cast<ProblemKind>(kind))) + ' ' +
               std::to_string(check.counts[kind]);
  }
  return summary;
}

// check [--catalog FILE] [--csv FILE] [--no-sizes] [--jobs N] [--quiet] BOOKDIR...
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
          Terminal terminal) {
  const CheckArguments parsed = ParseCheck(args);
  CheckRequest request;
  // Never run. It holds the directories in the form that CheckBookDirectories and DirectoriesUsage
  // take, so that check and generate accept the same directories and word their refusals alike,
  // apart from a missing one.
  StartRequest asGenerated;  // the generation's rules for its directories
  for (const std::string& directory : parsed.bookDirectories) {
    asGenerated.bookDirectories.push_back({directory, {}});
  }
  if (const std::optional<DirectoriesProblem> problem =
          CheckBookDirectories(asGenerated.bookDirectories, false)) {
    // Unlike in generate, a missing directory ends the command here with status 2, because status
    // 1 tells that problems were found or the check was stopped.
    if (problem->fault != DirectoriesFault::kMissing) {
      throw UsageError{DirectoriesUsage(*problem, asGenerated)};
    }
    err << "目录:" << parsed.bookDirectories[problem->first] << "不存在！\n";
    return kExitError;
  }
  // Done after the checks above, so that their messages quote the directories as typed while the
  // walk gets absolute paths without a trailing separator.
  for (const std::string& directory : parsed.bookDirectories) {
    request.bookDirectories.push_back(StripTrailingSeparator(platform::AbsolutePath(directory)));
  }
  // The catalog is read before the walk, so a file that cannot be read or is an export ends the
  // command at once and not after a long scan. Without --catalog, request.catalog stays empty,
  // which also shortens the summary.
  if (!parsed.catalogPath.empty()) {
    const std::string bytes = platform::ReadWholeFile(parsed.catalogPath);
    editor::RefuseCsvAsCatalog(bytes, parsed.catalogPath);
    // Urls name folders as the reader finds them: under Wine through the
    // drives of the default prefix.
    request.catalog = CheckedCatalog{
        DecodeLines(bytes), [](std::string_view url) { return NativePathOfTypedPath(url, ""); }};
  }
  request.pageSizes = parsed.pageSizes;
  request.jobs = parsed.jobs;
  TerminalProgress progress(err, terminal.clearsLineByEscape);
  const platform::InterruptCatcher interrupt;
  // The same choice of display and Ctrl+C source as in Generate. The observer is used through a
  // pointer in the request and must outlive CheckCollection.
  GenerateObserver observer(
      terminal.errorIsTerminal && !parsed.quiet ? &progress : nullptr,
      terminal.interrupted ? terminal.interrupted : [&interrupt] { return interrupt.Requested(); });
  request.observer = &observer;
  CollectionCheck check;
  try {
    // The problems are held back until the whole check is done, so a stopped run prints none of
    // them and `out` never carries a partial list.
    check = CheckCollection(request);
  } catch (const ScanCancelled&) {
    progress.Finish();
    err << "Cancelled before the check was done; nothing is reported\n";
    return kExitNotice;
  } catch (...) {
    progress.Finish();
    throw;
  }
  progress.Finish();
  for (const Problem& problem : check.problems) {
    out << KindName(problem.kind) << '\t' << WithoutTabs(problem.folder) << '\t'
        << WithoutTabs(problem.detail) << '\n';
  }
  for (const std::string& folder : check.totals.leftOut) {
    err << "skipped: name holds | or a line break: " << folder << '\n';
  }
  for (const std::string& folder : check.totals.unreadable) {
    err << "skipped: cannot be read: " << folder << '\n';
  }
  // Comes after the listing, so the problems are already on `out` if writing the CSV file throws.
  if (!parsed.csvPath.empty()) WriteCheckCsv(check, parsed.csvPath);
  // The summary goes to `err`, which leaves `out` with nothing but problem lines for a script to
  // read.
  err << CheckSummary(check, request.catalog.has_value()) << '\n';
  return check.problems.empty() ? kExitOk : kExitNotice;
}

}  // namespace

// The one place where exceptions become exit statuses: 64 for wrong usage and 2 for other errors.
// The commands themselves return 0 or 1, and check also returns 2 for a missing directory.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        Terminal terminal) {
  try {
    if (args.empty()) throw UsageError{"a command is needed"};
    const std::string& command = args[0];
    // Looked for before any command runs, so that generate --help prints the help instead of
    // failing as an unknown option. The short form -h counts only in place of the command.
    const bool help = std::find(args.begin(), args.end(), "--help") != args.end();
    if (help || command == "-h") {
      out << Usage();
      return kExitOk;
    }
    if (command == "--version") {
      out << "shelvix-cli " << SHELVIX_VERSION << '\n';
      return kExitOk;
    }
    if (command == "generate") return Generate(args, out, err, terminal);
    if (command == "register") return Register(args, out, err);
    if (command == "reader-path") return ReaderPath(args, out, err);
    if (command == "backups") return Backups(args, out, err);
    if (command == "restore") return Restore(args, out);
    if (command == "remove") return Remove(args, out);
    if (command == "export") return Export(args, out);
    if (command == "import") return Import(args, out, err);
    if (command == "check") return Check(args, out, err, terminal);
    throw UsageError{"unknown command " + command};
  } catch (const UsageError& usage) {
    // The message comes first, then the short synopsis and not the full help, so that the message
    // does not scroll away.
    err << "shelvix-cli: " << usage.message << "\n\n"
        << kSynopsis << "Run \"shelvix-cli --help\" for the options and what each command does.\n";
    return kExitUsage;
  } catch (const std::exception& error) {
    // An Error, or a failure nobody foresaw (no memory, a stream that
    // throws): the message, as the error box would show it.
    err << FormatErrorBoxText(error.what()) << '\n';
    return kExitError;
  }
}

}  // namespace shelvix::cli
