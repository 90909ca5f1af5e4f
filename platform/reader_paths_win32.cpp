// Windows: the reader's paths are native paths, and the file system itself
// matches names without regard to case.

#include "platform/reader_paths.h"

namespace shelvix::platform {

std::string NativePathOfReaderPath(std::string_view readerPath) { return std::string(readerPath); }

std::function<std::string(const std::string& nativePath)> ReaderPathMapper(const std::string&) {
  return [](const std::string& nativePath) { return nativePath; };
}

std::string ReaderFilePath(std::string_view directory, std::string_view relative) {
  std::string path(directory);
  path += relative;
  return path;
}

}  // namespace shelvix::platform
