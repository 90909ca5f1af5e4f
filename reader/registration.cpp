#include "reader/registration.h"

#include <utility>

#include "backups/replace.h"
#include "formats/library_line.h"
#include "formats/line_file.h"
#include "formats/paths.h"
#include "formats/reader_files.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"

namespace shelvix {
namespace {

// The file the reader opens for `name` in `directory`; under Wine an
// existing "bklist.dat" is the reader's "bkList.dat", so it is the one
// written, and the reader never sees two.
std::string ReaderFile(const std::string& directory, std::string_view name) {
  return ReaderFilePath(directory, "\\" + std::string(name));
}

std::string LocalLibrary(const std::string& readerDirectory) {
  return ReaderFile(StripTrailingSeparator(readerDirectory), kLocalLibraryFolder);
}

// The reader opens the catalog by the name the category line gives it,
// "bklist.dat", so that file receives the copy even when a "bkList.dat"
// stands beside it; a new one is created as "bkList.dat".
std::string CatalogCopyPath(const std::string& category) {
  return ReaderFileOrNew(category, CategoryLine::Parse(kOwnCategoryLine).catalogFile,
                         kCatalogFileName);
}

}  // namespace

std::string RegisteredCatalogPath(const std::string& readerDirectory) {
  return CatalogCopyPath(ReaderFile(LocalLibrary(readerDirectory), kOwnLibraryName));
}

RegistrationOutcome AddToReader(const std::string& readerDirectory, CatalogToRegister catalog) {
  const std::string local = LocalLibrary(readerDirectory);
  if (!platform::DirectoryExists(local)) return {"目录：" + local + "不存在！"};
  const std::string category = ReaderFile(local, kOwnLibraryName);
  int failure = 0;
  if (!platform::DirectoryExists(category) && !platform::MakeDirectory(category, &failure)) {
    return {"不能创建目录：" + category + "。" + platform::SystemErrorText(failure)};
  }
  std::vector<FileReplacement> files;
  const std::string copy = CatalogCopyPath(category);
  files.push_back({copy, std::move(catalog.bytes),
                   copy == catalog.readerCopyPath ? catalog.readerCopyAsRead : nullptr});
  files.push_back({ReaderFile(category, kFieldListFileName), EncodeLines(FieldListLines())});
  files.push_back(
      {ReaderFile(category, kCategoryTreeFileName), EncodeLines({std::string(kOwnCategoryLine)})});

  const std::string libraryList = ReaderFile(local, kLibraryListFileName);
  StringList lines = LoadLines(libraryList);
  std::erase_if(lines, [](const std::string& line) { return IsOwnLibraryLine(line); });
  lines.emplace_back(kOwnLibraryLine);
  files.push_back({libraryList, EncodeLines(lines)});
  // Each of the reader's files that changes is kept before any is replaced.
  ReplaceKeepingBackups(files, WhenUnchanged::kSave, BackupCause::kRegistration);
  return {};
}

RegistrationOutcome AddToReader(const std::string& readerDirectory,
                                const std::string& catalogPath) {
  // No copy of the reader's was read before: its backup reads it.
  return AddToReader(readerDirectory,
                     CatalogToRegister{EncodeLines(LoadLines(catalogPath)), {}, nullptr});
}

}  // namespace shelvix
