#pragma once
// Replacing a file's content so that a failure never leaves it half written.

#include <string>
#include <string_view>

namespace shelvix::platform {

enum class Durability {
  kFlushToDisk,  // the reader's own files: on disk before they replace the old one
  kBatched,      // many small files: flushed together later by FlushFileSystem
};

// The bytes go into a temporary file beside the target, which takes the
// target's place (keeping its mode, and its owner where allowed) only once
// complete; a link to the file stays a link and its target is replaced.
// Where no temporary file can be made beside it, an existing writable file is
// written in place. Throws Error("Cannot create file ...") when the file
// cannot be created or replaced, Error("Stream write error") when not all
// bytes could be written; the old file and no temporary file remain then.
void ReplaceFileContents(const std::string& path, std::string_view bytes,
                         Durability durability = Durability::kFlushToDisk);

// Makes earlier kBatched writes durable.
void FlushFileSystem();

// Temporary files are named "." + the file's name + this marker + six
// characters, so that a walk or a later run can tell a stale one left by a
// killed run from data.
inline constexpr std::string_view kTemporaryFileMarker = ".shelvix-";

inline bool IsTemporaryFileName(std::string_view name) {
  const std::size_t marker = name.rfind(kTemporaryFileMarker);
  return !name.empty() && name.front() == '.' && marker != std::string_view::npos &&
         name.size() == marker + kTemporaryFileMarker.size() + 6;
}

}  // namespace shelvix::platform
