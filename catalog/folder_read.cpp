#include "catalog/folder_read.h"

#include <algorithm>

#include "catalog/scan.h"
#include "formats/name_order.h"

namespace shelvix {
namespace {

// The page count and the subfolders, these in the file system's order.
std::optional<FolderRead> List(const std::string& path) {
  FolderRead read;
  const std::optional<platform::DirIdentity> identity =
      platform::ListDirectory(path, [&read](std::string_view name, bool isDirectory) {
        read.pages += IsPageFileName(name);
        if (isDirectory) read.subfolders.emplace_back(name);
      });
  if (!identity) return std::nullopt;
  read.identity = *identity;
  return read;
}

FolderRead DescendInto(FolderRead read) {
  read.kind = FolderRead::Kind::kFolder;
  SortInWalkOrder(read.subfolders);
  return read;
}

}  // namespace

FolderRead ReadFolder(const std::string& path, std::span<const platform::DirIdentity> ancestors,
                      bool readBookInfo) {
  std::optional<FolderRead> read = List(path);
  if (!read || std::find(ancestors.begin(), ancestors.end(), read->identity) != ancestors.end()) {
    return {};
  }
  if (read->pages == 0) return DescendInto(std::move(*read));
  read->kind = FolderRead::Kind::kBook;
  read->subfolders.clear();
  if (readBookInfo) read->bookInfo = ReadBookInfo(path);
  return std::move(*read);
}

std::optional<FolderRead> ReadBookDirectory(const std::string& path) {
  std::optional<FolderRead> read = List(path);
  if (!read) return std::nullopt;
  read->pages = 0;
  return DescendInto(std::move(*read));
}

}  // namespace shelvix
