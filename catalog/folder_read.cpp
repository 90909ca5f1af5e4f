/*
 * Lists a folder once and decides from that one listing whether it is a book or a folder to
 * descend into. Both entry points get their FolderRead from List, which gives nothing when the
 * listing fails. ReadFolder then turns a refusal into a result the walk can go on from, while
 * ReadBookDirectory throws on either sort of failure.
 */
#include "catalog/folder_read.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "catalog/scan.h"
#include "formats/ascii_case.h"
#include "formats/name_order.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/error.h"
#include "platform/temporary_files.h"

namespace shelvix {
namespace {

// The page count and the subfolders, these in the file system's order, and
// the paths of our temporary files.
std::optional<FolderRead> List(const std::string& path, platform::ListFailure& failure,
                               std::vector<std::string>& temporaries,
                               PageSurveyRequest survey = {}) {
  FolderRead read;
  std::optional<PageSurveyor> surveyor;
  // The surveyor lives outside the listing call because Sizes() hands out a pointer into it;
  // without a request it stays empty and pages are only counted.
  if (survey.Any()) surveyor.emplace(survey);
  const std::optional<platform::DirIdentity> identity = platform::ListDirectory(
      path,
      [&](std::string_view name, bool isDirectory) {
        // Not exclusive with the branches below: a folder with a page file's name counts as a page
        // and is a subfolder too.
        if (IsPageFileName(name)) {
          ++read.pages;
          if (surveyor) surveyor->Add(name);
        }
        if (isDirectory) {
          read.subfolders.emplace_back(name);
        } else if (platform::TargetOfTemporaryFile(name)) {
          temporaries.push_back(JoinPath(path, name));
        } else if (EqualsIgnoringAsciiCase(name, kBookInfoFileName)) {
          read.bookInfoNames.emplace_back(name);
        }
      },
      &failure, surveyor ? surveyor->Sizes() : nullptr);
  if (!identity) return std::nullopt;
  read.identity = *identity;
  if (surveyor) read.pageSurvey = surveyor->Finish();
  return read;
}

FolderRead DescendInto(FolderRead read) {
  read.kind = FolderRead::Kind::kFolder;
  // ReadAheadPool::MakeTasks takes a subfolder's index in this list as its place in the walk, so
  // the sorting must come before the result is handed on.
  SortInWalkOrder(read.subfolders);
  return read;
}

}  // namespace

FolderRead ReadFolder(const std::string& path, std::span<const platform::DirIdentity> ancestors,
                      bool readBookInfo, PageSurveyRequest survey) {
  platform::ListFailure failure;
  std::vector<std::string> temporaries;
  std::optional<FolderRead> read = List(path, failure, temporaries, survey);
  if (!read) {
    if (!failure.refused) throw platform::CannotReadFolderError(path, failure.code);
    FolderRead refused;
    refused.kind = FolderRead::Kind::kRefused;
    return refused;
  }
  // The default result is kSkipped. Comparing identities rather than paths ends a loop of links,
  // which would give an ever longer path.
  if (std::find(ancestors.begin(), ancestors.end(), read->identity) != ancestors.end()) return {};
  // From here the temporary files found are dropped unremoved, since only a book's are cleaned up.
  if (read->pages == 0) return DescendInto(std::move(*read));
  read->kind = FolderRead::Kind::kBook;
  read->subfolders.clear();
  read->temporariesLeft = platform::RemoveStaleTemporaryFiles(temporaries);
  if (readBookInfo) read->bookInfo = ReadBookInfo(path, read->bookInfoNames);
  return std::move(*read);
}

FolderRead ReadBookDirectory(const std::string& path) {
  // Even a refusal ends the run here: without a single folder read, the
  // catalog would only be emptied.
  platform::ListFailure failure;
  std::vector<std::string> temporaries;  // those of a catalog here go with the catalog
  std::optional<FolderRead> read = List(path, failure, temporaries);
  if (!read) throw platform::CannotReadFolderError(path, failure.code);
  read->pages = 0;
  return DescendInto(std::move(*read));
}

}  // namespace shelvix
