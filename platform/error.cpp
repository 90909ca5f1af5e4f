#include "platform/error.h"

#include "platform/fs.h"

namespace shelvix {

std::string TrimSystemText(std::string text) {
  while (!text.empty()) {
    const char last = text.back();
    if (last != ' ' && last != '\t' && last != '\r' && last != '\n' && last != '.') break;
    text.pop_back();
  }
  return text;
}

Error CannotOpenFileError(const std::string& path, int code) {
  return Error("Cannot open file \"" + platform::AbsolutePath(path) + "\". " +
               SystemErrorText(code));
}

Error CannotCreateFileError(const std::string& path, int code) {
  return Error("Cannot create file \"" + platform::AbsolutePath(path) + "\". " +
               SystemErrorText(code));
}

Error StreamWriteError() { return Error("Stream write error"); }

}  // namespace shelvix
