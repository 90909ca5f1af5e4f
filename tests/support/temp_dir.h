#pragma once
// A folder of its own for each test, with helpers to build trees in it and
// compare files as bytes.

#include <filesystem>
#include <string>
#include <string_view>

#include "library/string_list.h"

namespace shelvix::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + relative.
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

std::string ReadBytes(const std::string& path);
// The files in a folder, without the folder itself, sorted.
StringList FileNames(const std::string& folder);
// Bytes as UTF-8 written as code page 936, for expected file contents.
std::string Gbk(std::string_view utf8);
// True for the Windows build run by Wine, whose tables differ from Windows'
// in a few places.
bool RunningUnderWine();

}  // namespace shelvix::test
