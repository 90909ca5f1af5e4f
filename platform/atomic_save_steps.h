#pragma once
// The steps a save is made of, each carried out with the platform's own
// calls (atomic_save_posix.cpp, atomic_save_win32.cpp) and first offered to
// the fault seam. How they are put together, and what a failure of each
// means, is decided once for every platform in atomic_save.cpp.

#include <memory>
#include <string>
#include <string_view>

namespace shelvix::platform {

// What a failed step means for the save, whatever the system's own code.
enum class SaveFailure {
  kNoRoom,        // the disk or the quota is full, or the folder takes no new entry
  kAccessDenied,  // the folder or the file refuses the change
  kMountedOver,   // the target is a mount point of its own, which no rename replaces
  kOther,         // the device failed, the medium is read-only, and all else
};

SaveFailure ClassifySaveError(int code);

// Makes everything written to the file system that holds `folder` durable,
// or on Windows the folder's entries; 0 or the system's error code.
int FlushFileSystemOf(const std::string& folder);

// One file being saved: the target, and while the save runs its temporary
// file or the target itself opened for writing in place. Each step returns 0
// or the system's error code (errno, or a Win32 error code).
class SaveSteps {
 public:
  // Looks at the target: the final one of a chain of links.
  explicit SaveSteps(const std::string& path);
  // Closes what is still open and removes a temporary file still there.
  ~SaveSteps();
  SaveSteps(const SaveSteps&) = delete;
  SaveSteps& operator=(const SaveSteps&) = delete;

  bool exists() const;
  // Whether the path asked for is a link, and the target another file.
  bool FollowsLink() const;
  // The folder the target is in.
  std::string Folder() const;
  // Tells the target's file system apart from others; "" when unknown.
  std::string FileSystemKey() const;
  // Whether one flush of the whole file system (FlushFileSystemOf) reaches
  // the disk: on Linux a local file system of the kernel's own.
  bool FileSystemFlushedWhole() const;
  // The code the save is refused with before anything is written (the
  // target is a folder or read-only), or 0.
  int Refusal() const;

  // Lists the target's folder: removes our temporary files of the target
  // that a run which died left there, and where the file system
  // holds the target under another case of its name, replaces under that.
  void ExamineFolder();
  int CreateTemporary();  // beside the target, open for writing
  int OpenInPlace();      // the target itself, open for writing from its start
  // Takes the room for `size` bytes in the open file while its old bytes are
  // still whole.
  int Reserve(long long size);
  int Write(std::string_view bytes);  // all of them, or an error
  int Truncate(long long size);
  // The old file's mode and owner onto the temporary file, where the
  // platform has them; a new file gets the usual mode.
  int KeepAttributes();
  int Flush();  // the open file's bytes to the disk
  // The closed temporary file's bytes to the disk, where a flush of its
  // whole file system failed.
  int FlushClosedTemporary();
  int Close();
  int ReplaceTargetWithTemporary(bool writeThrough);
  // Closes the temporary file where still open, and removes it.
  void RemoveTemporary();
  // Makes the folder's entries durable, the rename among them.
  void FlushFolder();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace shelvix::platform
