#pragma once
// The walk that finds book folders: folders holding page files "0*.PDG".

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/carry_over.h"
#include "catalog/page_survey.h"
#include "formats/string_list.h"
#include "reader/reader_paths.h"

namespace shelvix {

// A name that begins with "0" and ends with ".PDG" in any case. Folders
// count too, as Windows' wildcard match counts them.
bool IsPageFileName(std::string_view name);

struct ScanTotals {
  std::size_t books = 0;
  long long pages = 0;
  std::size_t folders = 0;  // folders read, the book folders included
  // Book folders whose name or url a record cannot hold (a "|", CR or LF,
  // which Windows forbids in names but Linux allows): their native paths, in
  // catalog order. They have no record and their bookinfo.dat is untouched.
  StringList leftOut;
  // Folders the system would not list (no access, or a path it cannot
  // open), whose books, if any, are missing: their native paths, in walk
  // order.
  StringList unreadable;
  // The bookinfo.dat files created or updated, each whole.
  std::size_t bookInfoWritten = 0;
  // Temporary files that runs which died left in book folders (the Start
  // command adds those beside the catalogs) and that could not be removed;
  // the next run tries again.
  std::size_t temporaryFilesLeft = 0;
};

// A book that got its record, as a check of the collection looks at it.
struct FoundBook {
  const std::string& folder;  // native path
  const std::string& name;
  long long pages = 0;
  const PageSurvey& pageSurvey;  // as ScanOptions::pageSurvey asked
  // Its bookinfo.dat as the record shows it, when ScanOptions::lookIntoBookInfo
  // is set or the carry-over fills from it; null when it has none.
  const StringList* bookInfo = nullptr;
};

// Told about the walk while it runs; may ask it to stop. Called on the
// thread that runs ScanBookFolders, in catalog order, whatever the number of
// jobs; while the walk waits for a slow folder, CancelRequested is also asked
// every 100 ms or so.
class ScanObserver {
 public:
  virtual ~ScanObserver() = default;
  virtual void FolderVisited(const ScanTotals& totals, const std::string& folder) = 0;
  virtual bool CancelRequested() { return false; }
  // After FolderVisited for a book that got a record.
  virtual void BookFound(const FoundBook&) {}
};

// Thrown when the observer asked the walk to stop.
struct ScanCancelled {
  // The bookinfo.dat files created or updated before the stop, each whole.
  std::size_t bookInfoWritten = 0;
};

// Folders read at once by default, at most. Reading a folder of a share or
// a FUSE mount mostly waits for round trips, so there the count does not
// follow the processors: it is enough to hide a network's latency. On a
// local file system of the kernel no more are read at once than there are
// processors (ThreadsFor).
inline constexpr unsigned kDefaultScanJobs = 64;

struct ScanOptions {
  bool updateBookInfo = false;
  // Folders read in parallel; 0 or 1 reads them one by one on the calling
  // thread. The records are the same for any count.
  unsigned jobs = kDefaultScanJobs;
  BookUrlMapper urlOf = ReaderPathMapper("");
  ScanObserver* observer = nullptr;
  // When set, makes each book's record, and when it fills from bookinfo.dat
  // that file is read once per book, ahead of the walk, and used as updated.
  CarryOver* carryOver = nullptr;
  // For a check: what the observer is told of each book beyond its count.
  PageSurveyRequest pageSurvey;
  bool lookIntoBookInfo = false;
};

// Appends one catalog record per book folder below `directory` (a native
// path without trailing separator) to `records`, depth first in the order
// the folders are listed, and updates each book's bookinfo.dat right after
// its record when asked. The directory itself is never a book; a book folder
// ends the descent; a folder the system refuses to list is left out and
// named in the totals, any other failure to read one throws Error (the run
// must not pass a vanished disk off as empty folders); a folder already on
// the current path (a link cycle) is not entered again. With more than one
// job, book information files are written by a few threads while the walk
// goes on, but take their places in catalog order, so that an error stops
// the generation after the same books, with the same message, whatever the
// number of jobs. A file that holds its new bytes already is left alone.
ScanTotals ScanBookFolders(const std::string& directory, const ScanOptions& options,
                           StringList& records);

}  // namespace shelvix
