#include "catalog/start_command.h"

#include "library/line_file.h"
#include "library/paths.h"
#include "library/reader_files.h"
#include "library/reader_paths.h"
#include "platform/atomic_save.h"
#include "platform/fs.h"

namespace shelvix {

std::vector<std::string> StartOutcome::Messages() const {
  std::vector<std::string> messages = notices;
  if (completed) messages.emplace_back(kCompletionMessage);
  return messages;
}

StartOutcome RunStartCommand(const StartRequest& request) {
  StartOutcome outcome;
  if (!platform::DirectoryExists(request.bookDirectory)) {
    outcome.notices.push_back("目录:" + request.bookDirectory + "不存在！");
    return outcome;
  }
  // The reader cannot resolve a relative url, so the walk starts from the
  // absolute form of what was typed.
  const std::string directory =
      StripTrailingSeparator(platform::AbsolutePath(request.bookDirectory));

  StringList records;
  ScanOptions options;
  options.updateBookInfo = request.updateBookInfo;
  options.observer = request.observer;
  options.urlOf = BookUrlMapperFor(request.readerDirectory);
  options.jobs = request.jobs;
  outcome.totals = ScanBookFolders(directory, options, records);
  if (request.updateBookInfo) platform::FlushFileSystem();

  if (!request.catalogPath.empty()) {
    outcome.catalogPath = request.catalogPath;
  } else if (request.catalogInBookDirectory) {
    // An existing "bklist.dat" is the catalog the reader finds there.
    outcome.catalogPath = ReaderFilePath(directory, "\\" + std::string(kCatalogFileName));
  } else {
    outcome.catalogPath = DefaultCatalogDirectory() + std::string(kCatalogFileName);
  }
  SaveLines(records, outcome.catalogPath);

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
