#include "catalog/folder_read.h"

#include <algorithm>

#include "catalog/scan.h"

namespace shelvix {

StringList SubfolderNames(platform::DirListing& listing) {
  StringList names;
  for (platform::DirEntry& entry : listing.entries) {
    if (entry.isDirectory) names.push_back(std::move(entry.name));
  }
  return names;
}

FolderRead ReadFolder(const std::string& path, std::span<const platform::DirIdentity> ancestors) {
  FolderRead read;
  std::optional<platform::DirListing> listing = platform::ReadDirectory(path);
  if (!listing || std::find(ancestors.begin(), ancestors.end(), listing->identity) != ancestors.end()) {
    return read;
  }
  read.identity = listing->identity;
  for (const platform::DirEntry& entry : listing->entries) read.pages += IsPageFileName(entry.name);
  if (read.pages > 0) {
    read.kind = FolderRead::Kind::kBook;
  } else {
    read.kind = FolderRead::Kind::kFolder;
    read.subfolders = SubfolderNames(*listing);
  }
  return read;
}

}  // namespace shelvix
