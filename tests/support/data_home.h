#pragma once
// The user's own data folder, where backups go, moved into a test's folder
// for the helper's lifetime: $XDG_DATA_HOME on POSIX, %LOCALAPPDATA% on
// Windows.

#include <string>

#include "support/environment.h"

namespace shelvix::test {

class ScopedDataHome {
 public:
#ifdef _WIN32
  explicit ScopedDataHome(const std::string& folder) : variable_("LOCALAPPDATA", folder) {}
#else
  explicit ScopedDataHome(const std::string& folder) : variable_("XDG_DATA_HOME", folder) {}
#endif

 private:
  ScopedEnvironment variable_;
};

}  // namespace shelvix::test
