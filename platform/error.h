#pragma once
// The error that reaches the user: its message is the exact text shown.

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
