#include "catalog/start_command.h"

#include "formats/line_file.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"

namespace shelvix {
namespace {

std::string CatalogPathFor(const StartRequest& request, const std::string& directory) {
  if (!request.catalogPath.empty()) return request.catalogPath;
  // An existing "bklist.dat" is the catalog the reader finds there.
  if (request.catalogInBookDirectory) {
    return ReaderFilePath(directory, "\\" + std::string(kCatalogFileName));
  }
  return DefaultCatalogDirectory() + std::string(kCatalogFileName);
}

std::optional<CarryOver> CarryOverFor(const StartRequest& request, const std::string& directory) {
  if (!request.keepEdits && !request.bookInfoFields) return std::nullopt;
  std::optional<CarryOver> carryOver(std::in_place, request.keepEdits, request.bookInfoFields);
  carryOver->ReadReplacedCatalog(CatalogPathFor(request, directory));
  if (request.addToReader) {
    carryOver->ReadReplacedCatalog(RegisteredCatalogPath(request.readerDirectory));
  }
  return carryOver;
}

}  // namespace

std::vector<std::string> StartOutcome::Messages() const {
  std::vector<std::string> messages = notices;
  if (completed) messages.emplace_back(kCompletionMessage);
  return messages;
}

StartOutcome RunStartCommand(const StartRequest& request) {
  StartOutcome outcome;
  if (!platform::DirectoryExists(request.bookDirectory)) {
    const std::string& shown =
        request.shownBookDirectory.empty() ? request.bookDirectory : request.shownBookDirectory;
    outcome.notices.push_back("目录:" + shown + "不存在！");
    return outcome;
  }
  // The reader cannot resolve a relative url, so the walk starts from the
  // absolute form of what was typed.
  const std::string directory =
      StripTrailingSeparator(platform::AbsolutePath(request.bookDirectory));

  std::optional<CarryOver> carryOver = CarryOverFor(request, directory);
  StringList records;
  ScanOptions options;
  options.carryOver = carryOver ? &*carryOver : nullptr;
  options.updateBookInfo = request.updateBookInfo;
  options.observer = request.observer;
  options.urlOf = ReaderPathMapper(request.readerDirectory);
  options.jobs = request.jobs;
  outcome.totals = ScanBookFolders(directory, options, records);

  if (carryOver) outcome.carriedOver = carryOver->Counts();

  outcome.catalogPath = CatalogPathFor(request, directory);
  SaveLinesUnlessUnchanged(records, outcome.catalogPath);

  if (request.addToReader) {
    const RegistrationOutcome registration =
        request.registrar ? request.registrar(outcome.catalogPath)
                          : AddToReader(request.readerDirectory, outcome.catalogPath);
    if (registration.notice) outcome.notices.push_back(*registration.notice);
  }
  outcome.completed = true;
  return outcome;
}

}  // namespace shelvix
