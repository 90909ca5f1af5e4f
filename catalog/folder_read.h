#pragma once
// One folder below the book directory, read once: is it a book, and which
// folders does the walk enter next. Shared by the walk on the calling thread
// and the workers that read ahead of it.

#include <span>
#include <string>

#include "catalog/book_info.h"
#include "catalog/page_survey.h"
#include "formats/string_list.h"
#include "platform/fs.h"

namespace shelvix {

struct FolderRead {
  enum class Kind {
    kSkipped,  // a link back into a folder on the current path
    // The system refuses to list it: no access, or a path it cannot open.
    kRefused,
    kBook,
    kFolder,  // no book: the walk descends into its subfolders
  };
  Kind kind = Kind::kSkipped;
  platform::DirIdentity identity;
  long long pages = 0;    // of a book
  StringList subfolders;  // of a folder that is no book, in walk order
  BookInfoFile bookInfo;  // of a book, when asked for
  PageSurvey pageSurvey;  // of a book, when asked for
  // Of a book: our temporary files in it that a run which died left there
  // and that could not be removed.
  std::size_t temporariesLeft = 0;
  // Of a book: its entries named "bookinfo.dat" but for case, so that
  // reading and saving that file need not list the folder again.
  StringList bookInfoNames;
};

// Reads `path`, whose ancestors up to the book directory are `ancestors`,
// and the bookinfo.dat of a book when `readBookInfo` is set. Page files are
// only counted, never kept, and only the subfolders of a folder the walk
// descends into are put in order; `survey` asks for a book's page survey,
// made as the folder is listed. In a book, our stale temporary files are
// removed whether or not its bookinfo.dat is saved: a run that finds that
// file right saves nothing, and would never remove them. A folder that cannot be listed for any
// other reason than a refusal throws Error ("Cannot read folder"): a disk or
// share gone away must not pass for folders without books.
FolderRead ReadFolder(const std::string& path, std::span<const platform::DirIdentity> ancestors,
                      bool readBookInfo = false, PageSurveyRequest survey = {});

// Reads the book directory, which is never a book, however many page files
// it holds; throws Error when it cannot be read, for whatever reason.
FolderRead ReadBookDirectory(const std::string& path);

}  // namespace shelvix
