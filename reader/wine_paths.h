#pragma once
// How a Wine prefix shows native files to the Windows programs it runs:
// drive letters are the links in <prefix>/dosdevices ("c:" -> "../drive_c",
// "z:" -> "/"), and names are matched without regard to case. POSIX only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shelvix {

struct WineDrive {
  char letter = 'C';   // upper case
  std::string target;  // the native directory it shows, links resolved
};

// $WINEPREFIX when set, otherwise ~/.wine; empty when neither is known.
std::string DefaultWinePrefix();

// The nearest of `nativePath` and its parents that holds a "dosdevices"
// folder; empty when none does.
std::string EnclosingWinePrefix(const std::string& nativePath);

// The drive links of a prefix, in letter order; links that lead nowhere
// are left out.
std::vector<WineDrive> ReadWineDrives(const std::string& prefix);

// The Windows path of a native absolute path through the drive whose target
// is the longest one containing it; nullopt when no drive contains it.
std::optional<std::string> WindowsPathOfNative(const std::vector<WineDrive>& drives,
                                               std::string_view nativePath);

// False when `windowsPath` begins with a drive "X:" that none of `drives`
// is; a path without a drive letter needs none.
bool MapsDriveOf(const std::vector<WineDrive>& drives, std::string_view windowsPath);

// The native path of a Windows path "X:\...", each name matched against the
// existing entries as Wine matches it. A path on no known drive comes back
// with its separators turned into "/". A trailing "\" stays.
std::string NativePathOfWindows(const std::vector<WineDrive>& drives, std::string_view windowsPath);

// `directory` + "/" + the entry of `directory` that Wine opens for `name`:
// the exact name when it exists, else one equal to it without regard to
// case; `name` as written when none is. `directory` may end with "/" (kept
// as it stands) or be empty (the current directory).
std::string EntryPathIgnoringCase(const std::string& directory, std::string_view name);

// Wine's drive Z: is the root, so "/home/u/books/A" reads "Z:\home\u\books\A".
std::string WineDriveZPath(std::string_view nativePath);

}  // namespace shelvix
