#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/codepage.h"

namespace fs = std::filesystem;

namespace shelvix::test {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "shelvix-test-XXXXXX").string();
#ifdef _WIN32
  static int counter = 0;
  pattern.resize(pattern.size() - 6);
  pattern += std::to_string(std::rand()) + "-" + std::to_string(++counter);
  fs::create_directories(pattern);
  path_ = pattern;
#else
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Folders a test made read-only must become writable to be removed.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

std::string TempDir::MakeDirs(std::string_view relative) const {
  const std::string full = *this / relative;
  fs::create_directories(full);
  return full;
}

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  const std::string full = *this / relative;
  fs::create_directories(fs::path(full).parent_path());
  std::ofstream file(full, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + full);
  return full;
}

void TempDir::Pages(std::string_view folder, int count, std::string_view suffix) const {
  MakeDirs(folder);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d", i + 1);
    Write(std::string(folder) + "/" + name + std::string(suffix), "");
  }
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

StringList FileNames(const std::string& folder) {
  StringList names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Gbk(std::string_view utf8) { return platform::EncodeCp936(utf8); }

// Wine sets this in the environment of every program it runs.
bool RunningUnderWine() { return std::getenv("WINECONFIGDIR") != nullptr; }

}  // namespace shelvix::test
