#include "reader/registration.h"

#include "library/line_file.h"
#include "library/paths.h"
#include "library/reader_files.h"
#include "library/record.h"
#include "platform/fs.h"

namespace shelvix {

void AddToReader(const std::string& readerDirectory, const std::string& catalogPath,
                 MessageBoxes& messages) {
  const std::string local = JoinPath(StripTrailingSeparator(readerDirectory), kLocalLibraryFolder);
  if (!platform::DirectoryExists(local)) {
    messages.ShowNotice("目录：" + local + "不存在！");
    return;
  }
  const std::string category = JoinPath(local, kOwnLibraryName);
  if (!platform::DirectoryExists(category) && !platform::MakeDirectory(category)) {
    messages.ShowNotice("不能创建目录：" + category);
    return;
  }
  StringList lines = LoadLines(catalogPath);
  SaveLines(lines, JoinPath(category, kCatalogFileName));
  SaveLines(FieldListLines(), JoinPath(category, kFieldListFileName));
  SaveLines({std::string(kOwnCategoryLine)}, JoinPath(category, kCategoryTreeFileName));

  const std::string libraryList = JoinPath(local, kLibraryListFileName);
  lines = LoadLines(libraryList);
  std::erase_if(lines, [](const std::string& line) { return StartsWith(line, kOwnLibraryName); });
  lines.emplace_back(kOwnLibraryLine);
  SaveLines(lines, libraryList);
}

}  // namespace shelvix
