#pragma once
// Replacing a file's content so that a failure never leaves it half written.

#include <memory>
#include <string>
#include <string_view>

namespace shelvix::platform {

// Either way the new bytes are on disk before they replace the old ones, so
// that a power cut leaves the old file or the new one, never a torn one.
enum class Durability {
  kFlushToDisk,  // the reader's own files: their folder flushed too before the save returns
  kBatched,      // many small files: their folders flushed together by FlushFileSystem
};

// The bytes go into a temporary file beside the target, which takes the
// target's place (keeping its mode, and its owner where allowed) only once
// complete; a link to the file stays a link and its target is replaced.
//
// One rule on every platform decides when the file is written in place
// instead: when the temporary file cannot be made because the folder refuses
// a new entry, for want of access (EACCES, EPERM; ERROR_ACCESS_DENIED,
// ERROR_PRIVILEGE_NOT_HELD) or of room (ENOSPC, EDQUOT; ERROR_DISK_FULL,
// ERROR_HANDLE_DISK_FULL, ERROR_CANNOT_MAKE), and the file exists and is
// writable; and when the file is a mount point of its own, which no rename
// replaces (EBUSY). In place, the room for the new bytes is reserved before
// the first of them is written. Any other failure leaves the old file
// untouched.
//
// Throws Error("Cannot create file ...") when the file cannot be created or
// replaced, Error("Stream write error") when not all bytes could be written
// or flushed; no temporary file remains then.
void ReplaceFileContents(const std::string& path, std::string_view bytes,
                         Durability durability = Durability::kFlushToDisk);

class SaveSteps;

// ReplaceFileContents in two steps, so that many saves can write and flush
// side by side, on several threads, and still take the files' places one by
// one in the order they must.
class PreparedSave {
 public:
  // Writes `bytes`, which must outlive the save, to the temporary file and
  // flushes it; where the file is to be written in place, that is left to
  // Commit. Throws as ReplaceFileContents.
  PreparedSave(const std::string& path, std::string_view bytes, Durability durability);
  // Removes a temporary file that was not put in place.
  ~PreparedSave();
  PreparedSave(const PreparedSave&) = delete;
  PreparedSave& operator=(const PreparedSave&) = delete;

  // Puts the new bytes in the file's place. Throws as ReplaceFileContents.
  void Commit();

 private:
  std::unique_ptr<SaveSteps> steps_;
  std::string requestedPath_;
  std::string_view bytes_;
  Durability durability_;
  bool inPlace_ = false;
};

// Makes the folders of earlier kBatched saves durable: on POSIX by flushing
// each file system they are on (not every one of the machine), on Windows,
// where that needs an administrator, folder by folder.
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
