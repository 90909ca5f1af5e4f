/*
 * Builds a collected listing and a comparison of paths on ListDirectory and IdentityOf, with no
 * system call of its own.
 */
#include "platform/fs.h"

namespace shelvix::platform {

std::optional<DirListing> ReadDirectory(const std::string& path) {
  DirListing listing;
  const std::optional<DirIdentity> identity =
      ListDirectory(path, [&listing](std::string_view name, bool isDirectory) {
        listing.entries.push_back({std::string(name), isDirectory});
      });
  // Entries gathered before a failure midway are dropped with `listing`.
  if (!identity) return std::nullopt;
  listing.identity = *identity;
  return listing;
}

bool SameFile(const std::string& one, const std::string& other) {
  const std::optional<DirIdentity> identity = IdentityOf(one);
  // Without the first test two missing paths would match, since nullopt equals nullopt.
  return identity && identity == IdentityOf(other);
}

}  // namespace shelvix::platform
