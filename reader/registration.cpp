#include "reader/registration.h"

#include "library/line_file.h"
#include "library/paths.h"
#include "library/reader_files.h"
#include "library/reader_paths.h"
#include "library/record.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

// The file the reader opens for `name` in `directory`; under Wine an
// existing "bklist.dat" is the reader's "bkList.dat", so it is the one
// written, and the reader never sees two.
std::string ReaderFile(const std::string& directory, std::string_view name) {
  return ReaderFilePath(directory, "\\" + std::string(name));
}

std::string LocalLibrary(const std::string& readerDirectory) {
  return JoinPath(StripTrailingSeparator(readerDirectory), kLocalLibraryFolder);
}

}  // namespace

std::string RegisteredCatalogPath(const std::string& readerDirectory) {
  return ReaderFile(ReaderFile(LocalLibrary(readerDirectory), kOwnLibraryName), kCatalogFileName);
}

RegistrationOutcome AddToReader(const std::string& readerDirectory,
                                const std::string& catalogPath) {
  const std::string local = LocalLibrary(readerDirectory);
  if (!platform::DirectoryExists(local)) return {"目录：" + local + "不存在！"};
  const std::string category = ReaderFile(local, kOwnLibraryName);
  if (!platform::DirectoryExists(category) && !platform::MakeDirectory(category)) {
    return {"不能创建目录：" + category};
  }
  StringList lines = LoadLines(catalogPath);
  SaveLines(lines, ReaderFile(category, kCatalogFileName));
  lines = FieldListLines();
  SaveLines(lines, ReaderFile(category, kFieldListFileName));
  lines = {std::string(kOwnCategoryLine)};
  SaveLines(lines, ReaderFile(category, kCategoryTreeFileName));

  const std::string libraryList = ReaderFile(local, kLibraryListFileName);
  lines = LoadLines(libraryList);
  std::erase_if(lines, [](const std::string& line) { return StartsWith(line, kOwnLibraryName); });
  lines.emplace_back(kOwnLibraryLine);
  SaveLines(lines, libraryList);
  return {};
}

}  // namespace shelvix
