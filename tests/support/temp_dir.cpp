/*
 * Gives each test a folder under the system's temporary directory, made on construction and
 * removed on destruction. Relative names go through operator/, which joins them to that folder in
 * native form; MakeDirs and Write build on it and return the full path, and Pages builds on those
 * two. Paths stay UTF-8 strings and become fs::path just before a standard library call. The read
 * helpers return exact bytes and sorted names, so tests can compare them directly.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "formats/codepage.h"
#include "platform/fs.h"
#include "support/environment.h"

namespace fs = std::filesystem;

namespace shelvix::test {

TempDir::TempDir() {
  // create_directory reports whether it made the folder, so a name another
  // test process took already is simply drawn again.
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("shelvix-test-" + std::to_string(random()));
    if (fs::create_directory(candidate)) {
      path_ = Utf8Path(candidate);
      return;
    }
  }
  // Reached only when 100 drawn names were all taken; other failures, such as an unwritable base,
  // already threw from create_directory.
  throw std::runtime_error("cannot create a temporary folder in " + Utf8Path(base));
}

TempDir::~TempDir() {
  // A destructor must not throw, so each filesystem call here takes an error code and the cleanup
  // carries on as far as it can.
  std::error_code ignored;
  const fs::path root = FsPath(path_);
  // Folders a test made read-only must become writable to be removed.
  for (auto it = fs::recursive_directory_iterator(
           root, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Links are left alone because permissions() follows them and would change a target that may
    // lie outside the folder. A folder gets its rights back before the iterator steps into it.
    if (!it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root, ignored);
}

std::string TempDir::operator/(std::string_view relative) const {
  return path_ + platform::kSeparator + Native(relative);
}

std::string TempDir::MakeDirs(std::string_view relative) const {
  const std::string full = *this / relative;
  fs::create_directories(FsPath(full));
  return full;
}

std::string TempDir::Write(std::string_view relative, std::string_view bytes) const {
  const std::string full = *this / relative;
  const fs::path native = FsPath(full);
  fs::create_directories(native.parent_path());
  std::ofstream file(native, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + full);
  return full;
}

void TempDir::Pages(std::string_view folder, int count, std::string_view suffix) const {
  MakeDirs(folder);
  for (int i = 0; i < count; ++i) {
    char name[32];
    // Numbering starts at 1 with six digits: a count of 2 gives 000001.pdg and 000002.pdg.
    std::snprintf(name, sizeof name, "%06d", i + 1);
    Write(std::string(folder) + "/" + name + std::string(suffix), "");
  }
}

std::string Native(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '/', platform::kSeparator);
  return native;
}

fs::path FsPath(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Path(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(FsPath(path), std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

StringList FileNames(const std::string& folder) {
  StringList names;
  for (const auto& entry : fs::directory_iterator(FsPath(folder))) {
    names.push_back(Utf8Path(entry.path().filename()));
  }
  // Directory order is unspecified, so only sorted names compare equal between two listings.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Gbk(std::string_view utf8) { return EncodeCp936(utf8); }

// Wine sets this in the environment of every program it runs.
bool RunningUnderWine() { return GetEnvironment("WINECONFIGDIR").has_value(); }

}  // namespace shelvix::test
