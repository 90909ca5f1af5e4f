#pragma once
// For tests that need root inside a mount namespace of their own, with
// root's permission overrides dropped (see CMakeLists.txt here).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace shelvix::test {

// Runs a shell command; true when it exits with 0.
inline bool Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Whether chmod binds this process: false for root with its overrides.
inline bool PermissionsBind(const std::string& scratch) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(scratch) / "permission-probe";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  std::error_code error;
  fs::create_directory(folder / "x", error);
  fs::permissions(folder, fs::perms::owner_all);
  fs::remove_all(folder);
  return static_cast<bool>(error);
}

// Whether mounts made here vanish with the test: as_root.sh says so once it
// has entered a mount namespace of its own.
inline bool InOwnMountNamespace() { return std::getenv("SHELVIX_TEST_MOUNT_NAMESPACE") != nullptr; }

}  // namespace shelvix::test

#define SKIP_UNLESS_PERMISSIONS_BIND(scratch)                                  \
  do {                                                                         \
    if (!shelvix::test::PermissionsBind(scratch))                              \
      GTEST_SKIP() << "chmod does not bind here: run as root under setpriv "   \
                      "--bounding-set=-dac_override,-dac_read_search,-fowner"; \
  } while (false)

#define SKIP_UNLESS_OWN_MOUNT_NAMESPACE()                                                      \
  do {                                                                                         \
    if (!shelvix::test::InOwnMountNamespace())                                                 \
      GTEST_SKIP() << "needs root in a mount namespace of its own: run under unshare --mount"; \
  } while (false)
