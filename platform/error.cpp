/*
 * Builds the user-facing errors for failed file operations: each builder passes its own opening
 * words to one helper, which adds the absolute path and the trimmed system reason. The errors are
 * returned, so throwing is left to the caller.
 */
#include "platform/error.h"

#include <string_view>

#include "platform/fs.h"

namespace shelvix::platform {

std::string TrimSystemText(std::string text) {
  while (!text.empty()) {
    const char last = text.back();
    if (last != ' ' && last != '\t' && last != '\r' && last != '\n' && last != '.') break;
    text.pop_back();
  }
  return text;
}

namespace {

// "<what> "%s". %s": the absolute path and the system's text.
Error PathError(std::string_view what, const std::string& path, int code) {
  // The code is held by value, so nothing AbsolutePath does to the system's last error can change
  // the reason shown.
  return Error(std::string(what) + " \"" + AbsolutePath(path) + "\". " + SystemErrorText(code));
}

}  // namespace

Error CannotOpenFileError(const std::string& path, int code) {
  return PathError("Cannot open file", path, code);
}

Error CannotCreateFileError(const std::string& path, int code) {
  return PathError("Cannot create file", path, code);
}

Error CannotCreateDirectoryError(const std::string& path, int code) {
  return PathError("Cannot create directory", path, code);
}

Error CannotReadFolderError(const std::string& path, int code) {
  return PathError("Cannot read folder", path, code);
}

Error CannotWriteFileError(const std::string& path, int code) {
  return PathError("Cannot write file", path, code);
}

}  // namespace shelvix::platform
