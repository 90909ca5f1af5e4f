#pragma once
// The error that reaches the user: its message is the exact text shown.
//
// How platform/ reports a failure: it throws Error, worded as the user reads
// it, with the file and the system's reason (CannotOpenFileError and its
// kin below). The layers above then word no system error code themselves,
// and each command has one place where its failures meet the user.
// A question whose "no" is an ordinary answer is no failure and returns bool
// or std::optional: DirectoryExists, StampOf, a registry value that is not
// there. Kept apart on purpose, for callers that go on after a failure:
// ReadDirectory and ListDirectory (with ListFailure), whose folder a walk
// names and skips; MakeDirectory's code, which its callers
// word once they know no other program made the folder meanwhile;
// RemoveFile and OpenFolderInFileManager, best effort; and the save
// engine's steps (atomic_save_steps.h), whose codes it sorts into
// SaveFailure before it throws.

#include <stdexcept>
#include <string>

namespace shelvix::platform {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The operating system's text for an error code, with trailing blanks, line
// breaks and periods removed, ready to stand after "Cannot open file "%s". ".
std::string SystemErrorText(int code);

// Removes trailing blanks, line breaks and periods.
std::string TrimSystemText(std::string text);

// "Cannot open file "%s". %s": the absolute path and the system's text.
Error CannotOpenFileError(const std::string& path, int code);
// "Cannot create file "%s". %s".
Error CannotCreateFileError(const std::string& path, int code);
// "Cannot create directory "%s". %s".
Error CannotCreateDirectoryError(const std::string& path, int code);
// "Cannot read folder "%s". %s": a folder the walk could not list.
Error CannotReadFolderError(const std::string& path, int code);
// "Cannot write file "%s". %s": the bytes, or their flush to the disk, did
// not all reach the file (a full disk, a failing device, a share gone).
Error CannotWriteFileError(const std::string& path, int code);

}  // namespace shelvix::platform

namespace shelvix {
// Every layer throws and catches this one type, so the layers above name it
// as the project's own rather than as one of the platform's services.
using platform::Error;
}  // namespace shelvix
