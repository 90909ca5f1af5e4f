#pragma once
// A Wine prefix made in a test folder, no Wine needed: system.reg as text
// and the dosdevices links "c:" -> "../drive_c", "z:" -> "/" and "d:" -> a
// data folder outside the prefix. $WINEPREFIX points at it while it lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/environment.h"
#include "support/temp_dir.h"

// A program of cases that look into a Wine prefix from the POSIX side has on
// Windows, which has the registry itself (tests/win), this one case in their
// place: skipped, so that its report tells why it ran nothing.
#define SHELVIX_WINE_PREFIX_CASES_SKIPPED_ON_WINDOWS(suite)             \
  TEST(suite, LookIntoAWinePrefixFromThePosixSide) {                    \
    GTEST_SKIP() << "Windows has the registry itself (tested in win/)"; \
  }

namespace shelvix::test {

class WinePrefix {
 public:
  explicit WinePrefix(const TempDir& dir)
      : prefix_(dir.MakeDirs("wine")),
        data_(dir.MakeDirs("data")),
        environment_("WINEPREFIX", prefix_) {
    namespace fs = std::filesystem;
    dir.MakeDirs("wine/drive_c");
    dir.MakeDirs("wine/dosdevices");
    fs::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
    fs::create_directory_symlink("/", prefix_ + "/dosdevices/z:");
    fs::create_directory_symlink(data_, prefix_ + "/dosdevices/d:");
  }
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  const std::string& prefix() const { return prefix_; }
  // Links resolved, as the drive mapping reports them.
  std::string DriveC() const { return std::filesystem::canonical(prefix_ + "/drive_c").string(); }
  std::string DriveD() const { return std::filesystem::canonical(data_).string(); }

  void WriteSystemReg(std::string_view text) const {
    std::ofstream file(prefix_ + "/system.reg", std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  // A system.reg of a 64-bit prefix whose 32-bit view records `pathLine`
  // (for example "\"Path\"=\"C:\\\\SSReader\"") for the reader.
  static std::string SystemRegWithReader(
      std::string_view pathLine,
      std::string_view key = "Software\\\\Wow6432Node\\\\SuperStar\\\\SSReader") {
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
           "[Software\\\\Wine] 1700000000\n#time=1da\n\"Version\"=\"win10\"\n\n[" +
           std::string(key) + "] 1700000000\n#time=1d9\n" + std::string(pathLine) + "\n\n";
  }

 private:
  std::string prefix_;
  std::string data_;
  ScopedEnvironment environment_;
};

}  // namespace shelvix::test
