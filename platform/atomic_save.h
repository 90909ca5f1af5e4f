#pragma once
// Replacing a file's content so that a failure never leaves it half written.

#include <memory>
#include <string>
#include <string_view>

namespace shelvix::platform {

// The bytes go into a temporary file beside the target (named as
// temporary_files.h says), flushed to the disk, which takes the target's
// place (keeping its mode where the file system has modes, its
// owner where allowed, and the spelling of its name where the file system
// ignores case) only once complete; a link to the file stays a link and its
// target is replaced; the folder is flushed too before the save returns, so
// that a power cut leaves the old file or the new one, never a torn one.
// Temporary files of the target that a run which died left beside it are
// removed first.
//
// One rule on every platform decides when the file is written in place
// instead: when the temporary file cannot be made or filled because the
// folder refuses a new entry, for want of access (EACCES, EPERM;
// ERROR_ACCESS_DENIED, ERROR_PRIVILEGE_NOT_HELD) or of room (ENOSPC, EDQUOT;
// ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL, ERROR_CANNOT_MAKE), and the file
// exists and is writable; and when the file is a mount point of its own,
// which no rename replaces (EBUSY). In place, the room for the new bytes is
// reserved before the first of them is written. Any other failure leaves
// the old file untouched.
//
// Throws Error("Cannot create file ...") when the file cannot be created or
// replaced, Error("Cannot write file ...") when not all bytes could be
// written or flushed; no temporary file remains then.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

class SaveSteps;
class SaveBatch;

// ReplaceFileContents in two steps, so that many saves can write and flush
// side by side, on several threads, and still take the files' places one by
// one in the order they must.
class PreparedSave {
 public:
  // Writes `bytes`, which must outlive the save, to the temporary file and
  // flushes it; where the file is to be written in place, that is left to
  // Commit. In a save of `batch`, which flushes the file itself where its
  // file system is flushed whole, the file may be left unflushed here; safe
  // on several threads at once then. `folderListed`: the caller listed the
  // target's folder just before, removed our stale temporary files there and
  // names the target as the folder spells it, so the save does not list the
  // folder again (unless the target is a link). Throws as
  // ReplaceFileContents.
  PreparedSave(const std::string& path, std::string_view bytes, SaveBatch* batch = nullptr,
               bool folderListed = false);
  // Removes a temporary file that was not put in place.
  ~PreparedSave();
  PreparedSave(const PreparedSave&) = delete;
  PreparedSave& operator=(const PreparedSave&) = delete;

  // Puts the new bytes in the file's place, or in a batch's save leaves
  // that to the batch where it flushes the file system whole. Throws as
  // ReplaceFileContents.
  void Commit();

 private:
  void Prepare(bool flush, bool folderListed);

  std::unique_ptr<SaveSteps> steps_;
  std::string requestedPath_;
  std::string_view bytes_;
  SaveBatch* batch_ = nullptr;
  std::string fileSystem_;  // of a batch's save
  bool flushed_ = false;
  bool inPlace_ = false;
};

// The saves of one command that writes many small files, made durable
// together. Where the kernel flushes a whole file system on request (a
// local file system of Linux), their temporary files are written without a
// flush each, and then once: one flush of each file system written to, the
// renames in the order the saves were committed, another flush of each.
// Elsewhere (FUSE mounts and shares, whose drivers such a flush does not
// reach, and Windows) each file is flushed before its rename, and its
// folder by the batch's end.
class SaveBatch {
 public:
  SaveBatch();
  // Removes the temporary files not put in place; their files stay old.
  ~SaveBatch();
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;

  // Puts every waiting save in its place and makes the batch durable.
  // Throws the error of the first save that fails: those before it are in
  // place and durable, it and those after keep their old files.
  void Finish();

 private:
  friend class PreparedSave;
  struct State;

  // Whether the batch flushes the file system `key` of the target of
  // `steps` whole, so that its saves wait unflushed; it is remembered for
  // the batch's last flush either way.
  bool FlushesFileSystem(const std::string& key, const SaveSteps& steps);
  // Keeps a prepared, unflushed save until the batch puts it in place.
  void Wait(std::unique_ptr<SaveSteps> steps, const std::string& requestedPath,
            const std::string& fileSystem);
  void PutWaitingInPlace();
  void FlushFileSystems();

  std::unique_ptr<State> state_;
};

}  // namespace shelvix::platform
