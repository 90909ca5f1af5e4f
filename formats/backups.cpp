#include "formats/backups.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "formats/line_file.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/fs.h"

namespace shelvix {
namespace {

using Milliseconds = std::chrono::sys_time<std::chrono::milliseconds>;

constexpr char kSeparator = platform::kSeparator;
// Beside the copies of one file: that file's path, as the folder's name may
// give only its end.
constexpr std::string_view kOriginalPathFile = "original-path.txt";
// A copy's name begins with its time in UTC, "2026-12-18_23-52-52.123Z",
// so that names sort as the times do.
constexpr std::size_t kStampSize = 24;
// Far below any file system's limit for one name, with room for a copy's.
constexpr std::size_t kFolderNameLimit = 180;
constexpr std::size_t kFolderNameTail = 150;

std::string StampOf(Milliseconds time) {
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(time - day);
  char text[64];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02u_%02d-%02d-%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

// The time a copy's name begins with; none for any other name.
std::optional<Milliseconds> TimeOfStamp(std::string_view name) {
  if (name.size() < kStampSize) return std::nullopt;
  const std::string stamp(name.substr(0, kStampSize));
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int milliseconds = 0;
  if (std::sscanf(stamp.c_str(), "%4d-%2u-%2u_%2d-%2d-%2d.%3dZ", &year, &month, &day, &hours,
                  &minutes, &seconds, &milliseconds) != 7) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok()) return std::nullopt;
  const Milliseconds time = std::chrono::sys_days(date) + std::chrono::hours(hours) +
                            std::chrono::minutes(minutes) + std::chrono::seconds(seconds) +
                            std::chrono::milliseconds(milliseconds);
  // Only a name this program gave: one time, one spelling.
  if (StampOf(time) != stamp) return std::nullopt;
  return time;
}

std::string ShownTime(Milliseconds time) {
  std::string text = StampOf(time).substr(0, 19);  // to the second
  text[10] = ' ';
  text[13] = ':';
  text[16] = ':';
  return text + " UTC";
}

// A path as one name: the characters no file name may hold, and "%",
// written as %XX.
std::string EscapedName(std::string_view path) {
  constexpr std::string_view kUnsafe = "\\/:*?\"<>|%";
  std::string name;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || kUnsafe.find(c) != std::string_view::npos) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      name += hex;
    } else {
      name += c;
    }
  }
  return name;
}

std::string Hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// The folder of one file's copies: its whole path as one name, which a
// person reads; a long path keeps its end, after a hash of the whole.
std::string FolderOf(const std::string& originalPath) {
  std::string name = EscapedName(originalPath);
  if (name.size() > kFolderNameLimit) {
    std::size_t start = originalPath.size();
    while (start > 0 && EscapedName(originalPath.substr(start - 1)).size() <= kFolderNameTail) {
      --start;
    }
    // Not inside a character.
    while (start < originalPath.size() && (originalPath[start] & 0xC0) == 0x80) ++start;
    name = Hash(originalPath) + "-" + EscapedName(originalPath.substr(start));
  }
  return BackupDirectory() + name;
}

std::string Parent(const std::string& path) {
#ifdef _WIN32
  const std::size_t end = path.find_last_of("\\/");
#else
  const std::size_t end = path.rfind('/');
#endif
  return end == std::string::npos ? std::string(".") : path.substr(0, end);
}

std::string BaseName(const std::string& path) {
  const std::string parent = Parent(path);
  return parent.size() < path.size() ? path.substr(parent.size() + 1) : path;
}

// The names of the copies in a folder, oldest first.
std::vector<std::string> CopiesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (const std::optional<platform::DirListing> listing = platform::ReadDirectory(folder)) {
    for (const platform::DirEntry& entry : listing->entries) {
      if (!entry.isDirectory && TimeOfStamp(entry.name)) names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A folder made durable with its entry in the parent, and the parent's in
// its own up to the root, since the data folder above may have been made
// just before too: a copy saved into it survives a power cut. Once per
// folder, so the few flushes cost nothing that counts.
void MakeFolder(const std::string& folder) {
  if (platform::DirectoryExists(folder)) return;
  if (!platform::MakeDirectory(folder) && !platform::DirectoryExists(folder)) {
    throw Error("Cannot create directory \"" + folder + "\"");
  }
  for (std::string above = Parent(folder); above.size() > 1; above = Parent(above)) {
    platform::FlushDirectory(above);
  }
}

Error BackupFailure(const std::string& originalPath, const std::string& cause) {
  return Error("不能备份文件\"" + originalPath + "\"，文件没有被替换。备份目录：\"" +
               BackupDirectory() + "\"。" + cause);
}

void WriteBackup(const std::string& originalPath, const std::string& bytes) {
  try {
    const std::string directory = BackupDirectory();
    MakeFolder(directory.substr(0, directory.size() - 1));
    const std::string folder = FolderOf(originalPath);
    MakeFolder(folder);
    const std::string record = folder + kSeparator + std::string(kOriginalPathFile);
    if (!platform::FileExists(record)) platform::ReplaceFileContents(record, originalPath);

    std::vector<std::string> copies = CopiesIn(folder);
    Milliseconds time =
        std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    // Two backups within a millisecond, or a clock set back, still sort
    // after the ones before.
    if (!copies.empty()) {
      time = std::max(time, *TimeOfStamp(copies.back()) + std::chrono::milliseconds(1));
    }
    copies.push_back(StampOf(time) + "_" + EscapedName(BaseName(originalPath)));
    platform::ReplaceFileContents(folder + kSeparator + copies.back(), bytes);
    // An old copy that stays is no harm.
    for (std::size_t i = 0; i + kBackupsKept < copies.size(); ++i) {
      platform::RemoveFile(folder + kSeparator + copies[i]);
    }
  } catch (const Error& error) {
    throw BackupFailure(originalPath, error.what());
  }
}

}  // namespace

std::string BackupDirectory() {
  return platform::LocalDataDirectory("Shelvix") + "backups" + kSeparator;
}

std::vector<Backup> ListBackups(const std::string& originalPath) {
  std::vector<std::pair<std::string, Backup>> found;  // by the copy's name
  const auto addFolder = [&found](const std::string& folder) {
    std::string original;
    try {
      original = platform::ReadWholeFile(folder + kSeparator + std::string(kOriginalPathFile));
    } catch (const Error&) {
      return;  // no folder of this program's
    }
    for (const std::string& name : CopiesIn(folder)) {
      Backup backup;
      backup.path = folder + kSeparator + name;
      backup.originalPath = original;
      backup.time = ShownTime(*TimeOfStamp(name));
      try {
        // Line ends are the same bytes in code page 936 as in ASCII.
        backup.lines = SplitLines(platform::ReadWholeFile(backup.path)).size();
      } catch (const Error&) {
        continue;
      }
      found.emplace_back(name, std::move(backup));
    }
  };
  if (!originalPath.empty()) {
    addFolder(FolderOf(platform::AbsolutePath(originalPath)));
  } else {
    const std::string directory = BackupDirectory();
    if (const auto listing = platform::ReadDirectory(directory.substr(0, directory.size() - 1))) {
      for (const platform::DirEntry& entry : listing->entries) {
        if (entry.isDirectory) addFolder(directory + entry.name);
      }
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Backup> backups;
  backups.reserve(found.size());
  for (auto& [name, backup] : found) backups.push_back(std::move(backup));
  return backups;
}

void ReplaceKeepingBackups(const std::vector<FileReplacement>& files, WhenUnchanged unchanged) {
  std::vector<bool> write(files.size(), true);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& path = files[i].path;
    if (!platform::FileExists(path)) continue;
    const std::string original = platform::AbsolutePath(path);
    std::string old;
    try {
      old = platform::ReadWholeFile(path);
    } catch (const Error& error) {
      // What cannot be read cannot be kept.
      throw BackupFailure(original, error.what());
    }
    if (old == files[i].bytes) {
      write[i] = unchanged == WhenUnchanged::kSave;
      continue;
    }
    WriteBackup(original, old);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (write[i]) platform::ReplaceFileContents(files[i].path, files[i].bytes);
  }
}

std::string RestoreBackup(const std::string& backupPath, const std::string& to) {
  const std::string bytes = platform::ReadWholeFile(backupPath);
  const std::string target = to.empty() ? platform::ReadWholeFile(Parent(backupPath) + kSeparator +
                                                                  std::string(kOriginalPathFile))
                                        : to;
  ReplaceKeepingBackups({{target, bytes}}, WhenUnchanged::kLeaveAlone);
  return target;
}

}  // namespace shelvix
