// Wine prefixes are folders of a POSIX file system; built for POSIX only.
#include "reader/wine_paths.h"

#include <stdlib.h>

#include <algorithm>

#include "formats/ascii_case.h"
#include "formats/name_order.h"
#include "formats/paths.h"
#include "platform/fs.h"
#include "platform/path_names.h"
#include "platform/unicode.h"

namespace shelvix {
namespace {

using platform::DirectoryExists;
using platform::FileExists;
using platform::ResolvedPath;

// Exactly two characters, so other entries of "dosdevices", such as "c::" or "com1", are not taken
// for drives.
bool IsDriveLink(std::string_view name) {
  return name.size() == 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

std::string WithBackslashes(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

}  // namespace

// A variable set to an empty string counts as unset. With neither variable usable the result is
// empty, which callers must tell from a real prefix.
std::string DefaultWinePrefix() {
  const char* prefix = getenv("WINEPREFIX");
  if (prefix != nullptr && *prefix != '\0') return prefix;
  const char* home = getenv("HOME");
  if (home == nullptr || *home == '\0') return "";
  return std::string(home) + "/.wine";
}

// Climbs from the path itself towards the root until a folder holds "dosdevices":
// "/home/u/.wine/drive_c/R" is tried first, then "drive_c", then "/home/u/.wine", which is
// returned. Links are resolved first so that the climb follows the real folders; a path that
// cannot be resolved is climbed in its absolute form.
std::string EnclosingWinePrefix(const std::string& nativePath) {
  const auto resolved = ResolvedPath(nativePath);
  std::string candidate = resolved ? *resolved : platform::AbsolutePath(nativePath);
  while (!candidate.empty()) {
    const std::string devices = candidate == "/" ? "/dosdevices" : candidate + "/dosdevices";
    if (DirectoryExists(devices)) return candidate;
    // The root is the last candidate, so its parent is never asked for.
    if (candidate == "/") break;
    candidate = platform::ParentDirectory(candidate);
  }
  return "";
}

// `prefix` must not be empty, or "/dosdevices" at the root would be read. A prefix that cannot be
// listed gives no drives.
std::vector<WineDrive> ReadWineDrives(const std::string& prefix) {
  std::vector<WineDrive> drives;
  const std::string devices = prefix + "/dosdevices";
  const auto listing = platform::ReadDirectory(devices);
  if (!listing) return drives;
  for (const platform::DirEntry& entry : listing->entries) {
    if (!IsDriveLink(entry.name)) continue;
    // Targets are stored resolved, ready for comparison as text with native paths. A link that
    // leads to no existing directory is dropped, so its letter counts as unmapped.
    const auto target = ResolvedPath(devices + "/" + entry.name);
    if (!target || !DirectoryExists(*target)) continue;
    drives.push_back({AsciiUpper(entry.name[0]), *target});
  }
  // Directory order is not fixed; WindowsPathOfNative needs the letters sorted to settle ties.
  std::sort(drives.begin(), drives.end(),
            [](const WineDrive& a, const WineDrive& b) { return a.letter < b.letter; });
  return drives;
}

// With C: on "/home/u/.wine/drive_c" and Z: on "/", the path "/home/u/.wine/drive_c/books/A" lies
// in both. The target of C: is 21 characters long against 0 for the root, so the result is
// "C:\books\A". The comparison is of text alone, so `nativePath` must be absolute and spelled
// through the same folders as the targets.
std::optional<std::string> WindowsPathOfNative(const std::vector<WineDrive>& drives,
                                               std::string_view nativePath) {
  const WineDrive* best = nullptr;
  std::size_t bestLength = 0;
  std::string_view rest;
  for (const WineDrive& drive : drives) {
    // The root is the empty prefix, so that "/x" is found in it as "/x".
    const std::string_view target =
        drive.target == "/" ? std::string_view() : std::string_view(drive.target);
    if (nativePath.substr(0, target.size()) != target) continue;
    const std::string_view remainder = nativePath.substr(target.size());
    if (!remainder.empty() && remainder.front() != '/') continue;  // "/data2" is not in "/data"
    // The longest target wins; on a tie the first letter, as the list is sorted.
    if (best == nullptr || target.size() > bestLength) {
      best = &drive;
      bestLength = target.size();
      rest = remainder;
    }
  }
  if (best == nullptr) return std::nullopt;
  std::string path{best->letter, ':'};
  // The drive's own folder becomes "C:\", since "C:" alone would mean the current directory of
  // that drive.
  path += rest.empty() ? "\\" : WithBackslashes(rest);
  return path;
}

// A path without a drive letter needs no mapping and counts as mapped; only a letter absent from
// the list gives false.
bool MapsDriveOf(const std::vector<WineDrive>& drives, std::string_view windowsPath) {
  if (!IsDriveLink(windowsPath.substr(0, 2))) return true;
  return std::any_of(drives.begin(), drives.end(), [&](const WineDrive& drive) {
    return drive.letter == AsciiUpper(windowsPath[0]);
  });
}

std::string NativePathOfWindows(const std::vector<WineDrive>& drives,
                                std::string_view windowsPath) {
  const WineDrive* drive = nullptr;
  if (windowsPath.size() >= 2 && windowsPath[1] == ':') {
    for (const WineDrive& candidate : drives) {
      if (candidate.letter == AsciiUpper(windowsPath[0])) drive = &candidate;
    }
  }
  // Without a mapped drive only the separators change: "X:\a" becomes "X:/a". Callers that must
  // tell this case apart ask MapsDriveOf first.
  if (drive == nullptr) {
    std::string path(windowsPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  // The root starts as an empty string and is put back where a path is needed, so that no doubled
  // slash arises.
  std::string path = drive->target == "/" ? "" : drive->target;
  std::string_view rest = windowsPath.substr(2);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view name = rest.substr(0, end);
    // Each name is looked up in the folder found so far, so the order matters. Empty names, from
    // the leading or a doubled separator, are skipped.
    if (!name.empty()) path = EntryPathIgnoringCase(path.empty() ? "/" : path, name);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
    // A separator at the end of the input is kept, so "C:\books\" still ends in a slash.
    if (rest.empty()) path += '/';
  }
  return path.empty() ? "/" : path;
}

// The exact spelling wins and spares the listing, which also matters where two entries differ only
// in case. A folder that cannot be listed gives the name back as spelled.
std::string EntryPathIgnoringCase(const std::string& directory, std::string_view name) {
  const std::string base =
      directory.empty() || directory.back() == '/' ? directory : directory + "/";
  std::string exact = base + std::string(name);
  if (FileExists(exact) || DirectoryExists(exact)) return exact;
  // Of several matches, the one NTFS would list first. Wine itself takes
  // whichever the file system lists first, which is no fixed order; this
  // one makes the choice the same on every run and every machine.
  std::optional<platform::DirListing> listing =
      platform::ReadDirectory(directory.empty() ? "." : directory);
  if (!listing) return exact;
  std::vector<std::string> names;
  names.reserve(listing->entries.size());
  for (platform::DirEntry& entry : listing->entries) names.push_back(std::move(entry.name));
  return base + SpellingIgnoringCase(name, std::move(names));
}

// `nativePath` must be absolute: its leading slash becomes the backslash after "Z:".
std::string WineDriveZPath(std::string_view nativePath) {
  return "Z:" + WithBackslashes(nativePath);
}

}  // namespace shelvix
