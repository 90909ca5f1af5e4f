// POSIX: the reader runs under Wine; its paths go through a prefix's drives.
#include <algorithm>

#include "formats/ascii_case.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"
#include "reader/wine_paths.h"
#include "reader/wine_registry.h"

namespace shelvix {
namespace {

std::vector<WineDrive> DrivesOf(const std::string& prefix) {
  return prefix.empty() ? std::vector<WineDrive>() : ReadWineDrives(prefix);
}

// "X:" alone or followed by a separator; "C:x" names a file of the current
// directory of drive C:, which a field cannot mean.
bool IsWindowsDrivePath(std::string_view path) {
  const char letter = AsciiLower(path.empty() ? '\0' : path[0]);
  return path.size() >= 2 && letter >= 'a' && letter <= 'z' && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

}  // namespace

std::optional<std::string> ReadReaderMachineString(std::string_view keyPath,
                                                   std::string_view valueName) {
  return ReadWineMachineString(DefaultWinePrefix(), keyPath, valueName);
}

std::string_view ReaderRegistryPlace() {
  return "the registry of the Wine prefix $WINEPREFIX (default ~/.wine)";
}

std::optional<std::string> NativePathOfReaderPath(std::string_view readerPath) {
  const std::vector<WineDrive> drives = DrivesOf(DefaultWinePrefix());
  if (!MapsDriveOf(drives, readerPath)) return std::nullopt;
  return NativePathOfWindows(drives, readerPath);
}

std::string NativePathOfTypedPath(std::string_view typed, const std::string& readerDirectory) {
  if (!IsWindowsDrivePath(typed)) return std::string(typed);
  std::string prefix = readerDirectory.empty() ? "" : EnclosingWinePrefix(readerDirectory);
  if (prefix.empty()) prefix = DefaultWinePrefix();
  std::vector<WineDrive> drives = DrivesOf(prefix);
  // A book in no prefix is named through Z:, the root, as a new prefix maps
  // it (ReaderPathMapper); such a url must lead back to the book.
  if (!MapsDriveOf(drives, "Z:")) drives.push_back({'Z', "/"});
  return NativePathOfWindows(drives, typed);
}

BookUrlMapper ReaderPathMapper(const std::string& readerDirectory) {
  std::vector<WineDrive> drives =
      DrivesOf(readerDirectory.empty() ? "" : EnclosingWinePrefix(readerDirectory));
  if (drives.empty()) {
    return [](const std::string& nativePath) { return WineDriveZPath(nativePath); };
  }
  return [drives = std::move(drives)](const std::string& nativePath) {
    if (auto path = WindowsPathOfNative(drives, nativePath)) return *path;
    return WineDriveZPath(nativePath);
  };
}

std::string ReaderFilePath(std::string_view directory, std::string_view relative) {
  std::string names(relative);
  std::replace(names.begin(), names.end(), '\\', '/');
  std::string path(directory);
  // Joined as they stand: without a leading "\" the first name of `relative`
  // continues the last one of `directory`.
  if (!names.empty() && names.front() != '/') {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    names.insert(0, path, cut);
    path.erase(cut);
  }
  // Separators are kept as written, so "R/" + "\local" is "R//local".
  std::size_t at = 0;
  while (at < names.size()) {
    const std::size_t end = std::min(names.find('/', at), names.size());
    if (end == at) {
      path += '/';
      ++at;
      continue;
    }
    path = EntryPathIgnoringCase(path, std::string_view(names).substr(at, end - at));
    at = end;
  }
  return path;
}

std::string ReaderFileOrNew(std::string_view directory, std::string_view readerName,
                            std::string_view newName) {
  std::string opened = ReaderFilePath(directory, "\\" + std::string(readerName));
  if (platform::FileExists(opened)) return opened;
  return ReaderFilePath(directory, "\\" + std::string(newName));
}

}  // namespace shelvix
