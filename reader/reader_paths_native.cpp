// Windows: the reader's paths are native paths, and the file system itself
// matches names without regard to case.

#include "platform/registry.h"
#include "reader/reader_paths.h"

namespace shelvix {

std::optional<std::string> ReadReaderMachineString(std::string_view keyPath,
                                                   std::string_view valueName) {
  return platform::ReadMachineString(keyPath, valueName);
}

std::string_view ReaderRegistryPlace() { return "the registry"; }

// The optional always holds a value here, even for an empty path; nullopt is left to the Wine
// variant.
std::optional<std::string> NativePathOfReaderPath(std::string_view readerPath) {
  return std::string(readerPath);
}

std::string NativePathOfTypedPath(std::string_view typed, const std::string&) {
  return std::string(typed);
}

BookUrlMapper ReaderPathMapper(const std::string&) {
  return [](const std::string& nativePath) { return nativePath; };
}

// No separator is added: "C:\R" and "\local" give "C:\R\local", while "local" would give
// "C:\Rlocal".
std::string ReaderFilePath(std::string_view directory, std::string_view relative) {
  std::string path(directory);
  path += relative;
  return path;
}

// The reader's spelling is ignored and nothing is looked up on disk. `directory` should come
// without a trailing separator, as one is put before the name.
std::string ReaderFileOrNew(std::string_view directory, std::string_view,
                            std::string_view newName) {
  return ReaderFilePath(directory, "\\" + std::string(newName));
}

}  // namespace shelvix
