#include "catalog/start_command.h"

#include <algorithm>
#include <future>
#include <system_error>

#include "backups/durable_folder.h"
#include "backups/replace.h"
#include "formats/line_file.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/fs.h"
#include "platform/temporary_files.h"
#include "reader/reader_paths.h"

namespace shelvix {
namespace {

// An explicit catalogPath wins over catalogInBookDirectory, and `directory` matters only for the
// latter. The default directory is joined to the file name without a separator, so it has to end
// in one.
std::string CatalogPathFor(const StartRequest& request, const std::string& directory) {
  if (!request.catalogPath.empty()) return request.catalogPath;
  // An existing "bklist.dat" is the catalog the reader finds there.
  if (request.catalogInBookDirectory) {
    return ReaderFilePath(directory, "\\" + std::string(kCatalogFileName));
  }
  return DefaultCatalogDirectory() + std::string(kCatalogFileName);
}

// The edits of the catalogs that a new catalog without them would drop.
std::vector<CatalogEdits> EditsIn(const std::vector<ReplacedCatalog>& replaced) {
  std::vector<CatalogEdits> edits;
  for (const ReplacedCatalog& catalog : replaced) {
    if (const std::size_t books = CarryOver::EditedBooks(catalog.lines)) {
      edits.push_back({catalog.path, books});
    }
  }
  return edits;
}

void DecodeAll(std::vector<ReplacedCatalog>& replaced) {
  for (ReplacedCatalog& catalog : replaced) catalog.Decode();
}

// The lines of `replaced` and the edits in them, when asked for: made on a
// thread of their own when `beside` is set and a catalog was there to read,
// else on the caller's.
std::future<std::vector<CatalogEdits>> DecodeBeside(std::vector<ReplacedCatalog>& replaced,
                                                    bool beside) {
  const auto decode = [&replaced] {
    DecodeAll(replaced);
    return EditsIn(replaced);
  };
  const bool read =
      std::any_of(replaced.begin(), replaced.end(),
                  [](const ReplacedCatalog& catalog) { return catalog.bytes.has_value(); });
  if (beside && read) {
    try {
      return std::async(std::launch::async, decode);
    } catch (const std::system_error&) {
      // Out of threads: made once the walk is done.
    }
  }
  return std::async(std::launch::deferred, decode);
}

// The walks of the earlier directories count in what each report tells.
class ContinuedScanObserver : public ScanObserver {
 public:
  // Keeps a reference to the earlier totals, not a copy. They must not change during a walk, which
  // holds because RunStartCommand adds a walk's totals only after it returns. With 10 books before
  // and 3 in this walk, the observer is told 13.
  ContinuedScanObserver(ScanObserver& observer, const ScanTotals& before)
      : observer_(observer), before_(before) {}

  void FolderVisited(const ScanTotals& totals, const std::string& folder) override {
    ScanTotals all;
    all.books = before_.books + totals.books;
    all.pages = before_.pages + totals.pages;
    all.folders = before_.folders + totals.folders;
    observer_.FolderVisited(all, folder);
  }
  bool CancelRequested() override { return observer_.CancelRequested(); }

 private:
  ScanObserver& observer_;
  const ScanTotals& before_;
};

void Append(StringList& list, StringList& more) {
  list.insert(list.end(), std::make_move_iterator(more.begin()),
              std::make_move_iterator(more.end()));
}

void Add(ScanTotals& totals, ScanTotals more) {
  totals.books += more.books;
  totals.pages += more.pages;
  totals.folders += more.folders;
  totals.bookInfoWritten += more.bookInfoWritten;
  totals.temporaryFilesLeft += more.temporaryFilesLeft;
  Append(totals.leftOut, more.leftOut);
  Append(totals.unreadable, more.unreadable);
}

}  // namespace

std::vector<std::string> StartOutcome::Messages() const {
  std::vector<std::string> messages = notices;
  if (completed) messages.emplace_back(kCompletionMessage);
  return messages;
}

std::string DirectoriesNotice(const DirectoriesProblem& problem,
                              const std::vector<BookDirectory>& directories) {
  const auto shown = [&directories](std::size_t i) -> const std::string& {
    return directories[i].Shown();
  };
  switch (problem.fault) {
    case DirectoriesFault::kEmpty:
      // An empty field is a directory that does not exist, as it always was.
      if (directories.size() <= 1) return "目录:不存在！";
      return "图书目录中有一项是空的：每个“;”的前后都要有一个目录！";
    case DirectoriesFault::kMissing:
      return "目录:" + shown(problem.first) + "不存在！";
    case DirectoriesFault::kGivenTwice:
      if (shown(problem.first) == shown(problem.second)) {
        return "目录:" + shown(problem.second) + "重复！";
      }
      return "目录:" + shown(problem.second) + "和目录:" + shown(problem.first) + "是同一个目录！";
    case DirectoriesFault::kInside:
      return "目录:" + shown(problem.second) + "在目录:" + shown(problem.first) + "之中！";
    case DirectoriesFault::kSeveralHoldingTheCatalog:
      return "书目放在图书所在目录时只能有一个图书目录！";
  }
  return {};
}

StartOutcome RunStartCommand(const StartRequest& request) {
  StartOutcome outcome;
  if (const std::optional<DirectoriesProblem> problem =
          CheckBookDirectories(request.bookDirectories, request.catalogInBookDirectory)) {
    outcome.notices.push_back(DirectoriesNotice(*problem, request.bookDirectories));
    return outcome;
  }
  std::vector<std::string> directories;
  for (const BookDirectory& directory : request.bookDirectories) {
    directories.push_back(WalkedDirectory(directory.path));
  }
  outcome.catalogPath = CatalogPathFor(request, directories.front());
  // Read before anything is written, so that a catalog that cannot be read
  // (and so not backed up) fails the run before the books' bookinfo.dat
  // files are written. The reader's copy comes last: the grid edits it, so
  // where both have a book, its record wins.
  std::vector<ReplacedCatalog> replaced = {ReadReplacedCatalog(outcome.catalogPath)};
  if (request.addToReader) {
    const std::string readerCopy = RegisteredCatalogPath(request.readerDirectory);
    // A catalog written into the reader's category folder is its copy too:
    // one file, asked about and counted once.
    if (!platform::SameFile(readerCopy, outcome.catalogPath)) {
      replaced.push_back(ReadReplacedCatalog(readerCopy));
    }
  }

  CarriedOver carried = request.carriedOver;
  const bool asked = !carried.edits && request.confirmDroppingEdits;
  // The question and the carried-over edits need the lines before the walk.
  const bool decodedFirst = asked || carried.edits || carried.bookInfoFields;
  if (decodedFirst) DecodeAll(replaced);
  if (asked) {
    std::vector<CatalogEdits> edits = EditsIn(replaced);
    const EditsChoice choice =
        edits.empty() ? EditsChoice::kDrop : request.confirmDroppingEdits(edits);
    if (choice == EditsChoice::kCancel) return outcome;
    if (choice == EditsChoice::kKeep) {
      carried = request.keptOnYes;
    } else {
      outcome.droppedEdits = std::move(edits);
    }
  }
  std::optional<CarryOver> carryOver;
  if (carried.edits || carried.bookInfoFields) {
    carryOver.emplace(carried.edits, carried.bookInfoFields);
    for (const ReplacedCatalog& catalog : replaced) carryOver->TakeReplacedCatalog(catalog.lines);
  }
  // Nothing before the walk needs the lines: the shrink check and the edits
  // told as dropped need them after it, so they are decoded and counted on
  // a thread beside it.
  std::future<std::vector<CatalogEdits>> dropped;
  if (!decodedFirst) dropped = DecodeBeside(replaced, request.jobs > 1);

  StringList records;
  ScanOptions options;
  options.carryOver = carryOver ? &*carryOver : nullptr;
  options.updateBookInfo = request.updateBookInfo;
  options.urlOf = ReaderPathMapper(request.readerDirectory);
  options.jobs = request.jobs;
  for (const std::string& directory : directories) {
    std::optional<ContinuedScanObserver> observer;
    if (request.observer) options.observer = &observer.emplace(*request.observer, outcome.totals);
    try {
      Add(outcome.totals, ScanBookFolders(directory, options, records));
    } catch (ScanCancelled& cancelled) {
      cancelled.bookInfoWritten += outcome.totals.bookInfoWritten;  // in the directories before
      throw;
    }
  }

  if (carryOver) outcome.carriedOver = carryOver->Counts();
  if (dropped.valid()) outcome.droppedEdits = dropped.get();

  std::string bytes = EncodeLines(records);
  std::vector<CatalogShrink> shrinks;
  for (const ReplacedCatalog& catalog : replaced) {
    if (std::optional<CatalogShrink> shrink = ShrinkOf(catalog, records, bytes)) {
      shrinks.push_back(std::move(*shrink));
    }
  }
  if (!shrinks.empty() && request.confirmShrink && !request.confirmShrink(shrinks)) {
    outcome.declinedShrinks = std::move(shrinks);
    outcome.droppedEdits.clear();  // nothing was dropped
    return outcome;
  }

  // A rerun that finds the books as they were writes nothing.
  if (replaced.front().bytes != bytes) {
    // The default place is made by the first catalog written there.
    if (request.catalogPath.empty() && !request.catalogInBookDirectory) {
      MakeDurableFolder(DefaultCatalogDirectory());
    }
    std::vector<FileReplacement> catalog{
        {outcome.catalogPath, std::move(bytes), replaced.front().BytesIfUnchanged()}};
    ReplaceKeepingBackups(catalog, WhenUnchanged::kLeaveAlone, BackupCause::kStart);
    bytes = std::move(catalog.front().bytes);  // for the registration, without a copy
  }

  if (request.addToReader) {
    // Read before the walk; when it is the catalog just written, its stamp
    // tells it no longer holds those bytes.
    const ReplacedCatalog& readerCopy = replaced.back();
    CatalogToRegister registered{std::move(bytes), readerCopy.path, readerCopy.BytesIfUnchanged()};
    const RegistrationOutcome registration =
        request.registrar ? request.registrar(std::move(registered))
                          : AddToReader(request.readerDirectory, std::move(registered));
    if (registration.notice) outcome.notices.push_back(*registration.notice);
  }
  // A save that finds a catalog unchanged writes nothing, and so would never
  // remove what a run that died left beside it.
  for (const ReplacedCatalog& catalog : replaced) {
    outcome.totals.temporaryFilesLeft += platform::RemoveStaleTemporaryFilesOf(catalog.path);
  }
  outcome.completed = true;
  return outcome;
}

}  // namespace shelvix
