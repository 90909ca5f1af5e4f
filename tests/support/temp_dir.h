#pragma once
// A folder of its own for each test, with helpers to build trees in it and
// compare files as bytes.
//
// Paths are UTF-8 strings in the native form, as the platform layer takes
// them: a relative path given to the helpers may use "/" everywhere, which
// becomes the native separator, so one tree description serves POSIX and
// Windows alike.

#include <filesystem>
#include <string>
#include <string_view>

#include "formats/string_list.h"

namespace shelvix::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + separator + relative, with the native separator for every "/".
  std::string operator/(std::string_view relative) const;

  // Creates the folder and its parents.
  std::string MakeDirs(std::string_view relative) const;
  // Writes the bytes, creating parent folders.
  std::string Write(std::string_view relative, std::string_view bytes) const;
  // Creates empty files relative/prefix0..prefix(count-1)suffix.
  void Pages(std::string_view folder, int count, std::string_view suffix = ".pdg") const;

 private:
  std::string path_;
};

// The path with each "/" turned into the native separator, for expected
// texts written once for both platforms.
std::string Native(std::string_view path);
// A UTF-8 path as the standard library's path (UTF-16 on Windows), so that
// names outside the ANSI code page survive, and back.
std::filesystem::path FsPath(std::string_view utf8);
std::string Utf8Path(const std::filesystem::path& path);

std::string ReadBytes(const std::string& path);
// The files in a folder, without the folder itself, sorted.
StringList FileNames(const std::string& folder);
// Bytes as UTF-8 written as code page 936, for expected file contents.
std::string Gbk(std::string_view utf8);
// True for the Windows build run by Wine, whose tables differ from Windows'
// in a few places.
bool RunningUnderWine();

}  // namespace shelvix::test
