// POSIX: the reader runs under Wine; its paths go through a prefix's drives.
#include "library/reader_paths.h"
#include "library/wine_paths.h"
#include "library/wine_registry.h"

namespace shelvix {

std::optional<std::string> ReadReaderMachineString(std::string_view keyPath,
                                                   std::string_view valueName) {
  return ReadWineMachineString(DefaultWinePrefix(), keyPath, valueName);
}

std::string NativePathOfReaderPath(std::string_view readerPath) {
  const std::string prefix = DefaultWinePrefix();
  // Without a prefix there are no drives to read, so the path is converted against an empty list.
  if (prefix.empty()) return NativePathOfWindows({}, readerPath);
  return NativePathOfWindows(ReadWineDrives(prefix), readerPath);
}

// The drives are read once, here; the returned function owns its list and does not see later
// changes to them.
std::function<std::string(const std::string& nativePath)> ReaderPathMapper(
    const std::string& readerDirectory) {
  const std::string prefix = readerDirectory.empty() ? "" : EnclosingWinePrefix(readerDirectory);
  std::vector<WineDrive> drives;
  if (!prefix.empty()) drives = ReadWineDrives(prefix);
  if (drives.empty()) return [](const std::string& nativePath) { return WineDriveZPath(nativePath); };
  return [drives = std::move(drives)](const std::string& nativePath) {
    // Where the drives give no path, the drive Z form is used, as it is when no drives were found.
    if (auto path = WindowsPathOfNative(drives, nativePath)) return *path;
    return WineDriveZPath(nativePath);
  };
}

std::string ReaderFilePath(std::string_view directory, std::string_view relative) {
  std::string path(directory);
  std::string rest(relative);
  // Joined as they stand: without a leading "\" the first name of `relative`
  // continues the last one of `directory`.
  if (!rest.empty() && rest.front() != '\\' && rest.front() != '/') {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
      // With "/b/lib" and "x\y", rest becomes "libx\y" and path "/b", so "libx" is looked up in
      // "/b".
      rest = path.substr(slash + 1) + rest;
      // A slash at 0 is the root and is kept, or the path would turn relative.
      path.erase(slash == 0 ? 1 : slash);
    } else {
      rest = path + rest;
      path.clear();
    }
  }
  std::string_view names = rest;
  while (!names.empty()) {
    const std::size_t end = names.find_first_of("\\/");
    const std::string_view name = names.substr(0, end);
    // Empty names, from a leading or doubled separator, add nothing.
    if (!name.empty()) path = EntryPathIgnoringCase(path, name);
    if (end == std::string_view::npos) break;
    names.remove_prefix(end + 1);
    // A separator that ends the input is kept, as "/".
    if (names.empty()) path += '/';
  }
  return path;
}

}  // namespace shelvix
