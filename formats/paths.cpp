/*
 * Works on path text alone, without checking that a path exists; only the default catalog folder
 * is asked of the platform.
 */
#include "formats/paths.h"

#include "formats/message_texts.h"
#include "platform/fs.h"

namespace shelvix {

std::string StripTrailingSeparator(std::string path) {
  // With "/" as separator, "/" becomes "", which JoinPath turns back into "/name".
  if (!path.empty() && path.back() == platform::kSeparator) path.pop_back();
  return path;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path += platform::kSeparator;
  path += name;
  return path;
}

namespace {

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kIdeographicSpace = "\u3000";
  // Loops because both kinds of blank may be mixed at either end; the ideographic space goes
  // whole, all three UTF-8 bytes.
  for (;;) {
    if (text.starts_with(' ') || text.starts_with('\t')) {
      text.remove_prefix(1);
    } else if (text.ends_with(' ') || text.ends_with('\t')) {
      text.remove_suffix(1);
    } else if (text.starts_with(kIdeographicSpace)) {
      text.remove_prefix(kIdeographicSpace.size());
    } else if (text.ends_with(kIdeographicSpace)) {
      text.remove_suffix(kIdeographicSpace.size());
    } else {
      return text;
    }
  }
}

}  // namespace

std::vector<std::string> SplitPathList(std::string_view list) {
  std::vector<std::string> paths;
  for (;;) {
    const std::size_t end = list.find(kPathListSeparator);
    // For the last entry `end` is npos and substr takes the rest, so ";" yields "" twice.
    paths.emplace_back(TrimBlanks(list.substr(0, end)));
    if (end == std::string_view::npos) return paths;
    list.remove_prefix(end + 1);
  }
}

std::string DefaultCatalogDirectory() {
  if (platform::ProgramKeepsFilesBesideIt()) return platform::ProgramDirectory();
  return platform::DataDirectory(kApplicationTitle);
}

}  // namespace shelvix
