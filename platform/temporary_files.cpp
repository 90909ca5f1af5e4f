/*
 * Builds the names of temporary files, recognises them again and removes the stale ones.
 * TargetOfTemporaryFile undoes what TemporaryFileName puts together, and IsTemporaryFileOf
 * compares its result with one file's name. RemoveStaleTemporaryFilesOf picks entries from a
 * folder listing by that test and hands their paths to RemoveStaleTemporaryFiles, which does the
 * deleting.
 */
#include "platform/temporary_files.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/path_names.h"
#include "platform/unicode.h"

namespace shelvix::platform {
namespace {

constexpr std::string_view kMarker = ".shelvix-";

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string TemporaryFileName(std::string_view name, std::string_view suffix) {
  std::string temporary = ".";
  temporary.append(name).append(kMarker).append(suffix);
  return temporary;
}

std::optional<std::string_view> TargetOfTemporaryFile(std::string_view entry) {
  constexpr std::size_t kTail = kMarker.size() + kTemporarySuffixLength;
  // The tail is 9 + 6 = 15 characters, so an entry needs at least 17: the dot, one character of a
  // name and the tail. This also keeps the offsets below from wrapping around.
  if (entry.size() <= 1 + kTail || entry.front() != '.') return std::nullopt;
  const std::string_view suffix = entry.substr(entry.size() - kTemporarySuffixLength);
  if (entry.substr(entry.size() - kTail, kMarker.size()) != kMarker ||
      !std::all_of(suffix.begin(), suffix.end(), IsAlphanumeric)) {
    return std::nullopt;
  }
  // A view into `entry`, valid only as long as its characters are: ".bkList.dat.shelvix-a1B2c3"
  // has 26, so 10 are taken from offset 1, "bkList.dat".
  return entry.substr(1, entry.size() - 1 - kTail);
}

bool IsTemporaryFileOf(std::string_view entry, std::string_view name) {
  const std::optional<std::string_view> target = TargetOfTemporaryFile(entry);
  return target && target->size() == name.size() && NamesEqualIgnoringCase(*target, name);
}

std::size_t RemoveStaleTemporaryFiles(const std::vector<std::string>& paths) {
  std::size_t left = 0;
  for (const std::string& path : paths) {
    // A file written to recently is neither removed nor counted; a stale one adds 1 only when its
    // removal fails.
    left += FileUnchangedFor(path, kStaleTemporaryAge) && !RemoveFile(path);
  }
  return left;
}

std::size_t RemoveStaleTemporaryFilesOf(const std::string& path) {
  const std::string parent = ParentDirectory(path);
  // A bare file name has no parent, so "." is listed; this also keeps `folder.back()` off an empty
  // string.
  const std::string folder = parent.empty() ? "." : parent;
  // A root ends with its separator already.
  const bool root = kSeparators.find(folder.back()) != std::string_view::npos;
  const std::string prefix = root ? folder : folder + kSeparator;
  const std::string name = BaseName(path);
  std::vector<std::string> temporaries;
  // Paths are only gathered here and removed after the listing, so the folder does not change
  // while it is walked.
  ListDirectory(folder, [&](std::string_view entry, bool isDirectory) {
    if (!isDirectory && IsTemporaryFileOf(entry, name)) {
      temporaries.push_back(prefix + std::string(entry));
    }
  });
  return RemoveStaleTemporaryFiles(temporaries);
}

}  // namespace shelvix::platform
