#pragma once
// The Start command ("开始"): a book directory becomes a catalog file.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/book_directories.h"
#include "catalog/catalog_shrink.h"
#include "catalog/scan.h"
#include "reader/registration.h"

namespace shelvix {

inline constexpr std::string_view kCompletionMessage = "书目整理完成！";

// A catalog about to be replaced that holds edits of the user's (see
// CarryOver::EditedBooks) which the new catalog does not keep.
struct CatalogEdits {
  std::string path;
  std::size_t books = 0;  // the books edited
};

enum class EditsChoice {
  kKeep,    // the run goes on with StartRequest::keptOnYes
  kDrop,    // the catalogs are replaced as the scan writes them
  kCancel,  // nothing is written
};

// What the new catalog takes over from the catalogs it replaces.
struct CarriedOver {
  // A book found in the catalog being replaced (and, when it is registered,
  // in the reader's copy, which the grid edits and which wins) keeps its
  // edited title, author, SS number and date.
  bool edits = false;
  // A book's bookinfo.dat gives the author and SS number not kept so.
  bool bookInfoFields = false;
};

struct StartRequest {
  // Scanned in this order into one catalog.
  std::vector<BookDirectory> bookDirectories;
  bool updateBookInfo = true;
  bool catalogInBookDirectory = false;
  bool addToReader = true;
  std::string readerDirectory;
  // How the catalog is registered when addToReader is set; by default
  // AddToReader with readerDirectory.
  std::function<RegistrationOutcome(CatalogToRegister catalog)> registrar;
  // When not empty, the catalog is written here instead (the command line's
  // --output).
  std::string catalogPath;
  ScanObserver* observer = nullptr;
  unsigned jobs = kDefaultScanJobs;  // folders read in parallel by the scan
  CarriedOver carriedOver;
  // Asked once, before the walk, when carriedOver.edits is not set and
  // catalogs to be replaced hold edits. None: they are dropped.
  std::function<EditsChoice(const std::vector<CatalogEdits>&)> confirmDroppingEdits;
  // What the run carries over instead of carriedOver when the user chose to
  // keep the edits.
  CarriedOver keptOnYes{.edits = true};
  // Asked once, after the walk, when catalogs (the destination, or the
  // reader's copy) would be replaced with one that drops most of their
  // books; false ends the command with no catalog written. None: they are
  // replaced.
  std::function<bool(const std::vector<CatalogShrink>&)> confirmShrink;
};

struct StartOutcome {
  // Expected problems to tell the user, in the order they arose: a missing
  // book directory or two that overlap (which end the command), a
  // registration that could not be done (which does not).
  std::vector<std::string> notices;
  // The catalog was written: kCompletionMessage is due, after the notices.
  bool completed = false;
  ScanTotals totals;
  std::string catalogPath;
  // When anything was carried over: the new catalog against the replaced.
  std::optional<CarryOverCounts> carriedOver;
  // The shrinks that confirmShrink declined, which ended the command.
  std::vector<CatalogShrink> declinedShrinks;
  // The edits the replaced catalogs held that the new one does not keep.
  std::vector<CatalogEdits> droppedEdits;

  // Every text the user is told, in the order they must see them.
  std::vector<std::string> Messages() const;
};

// The notice that tells the user why the directories cannot be scanned.
std::string DirectoriesNotice(const DirectoriesProblem& problem,
                              const std::vector<BookDirectory>& directories);

// Runs one catalog generation. Expected problems end up in the outcome's
// notices; errors are thrown (Error) and leave what was written before
// them; ScanCancelled ends it before the catalog is written.
[[nodiscard]] StartOutcome RunStartCommand(const StartRequest& request);

}  // namespace shelvix
