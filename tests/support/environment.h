#pragma once
// Environment variables and shell commands in UTF-8 on every platform; on
// Windows the narrow C calls would go through the ANSI code page.

#include <optional>
#include <string>

namespace shelvix::test {

std::optional<std::string> GetEnvironment(const std::string& name);
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

// Sets a variable for its own lifetime and then restores the former state.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Runs a command line through the system's shell; its exit status.
int RunShell(const std::string& command);

#ifdef _WIN32
// Under Wine: runs a script in the host's /bin/sh and waits for it, for the
// names Windows cannot make (a folder "a|b"). False when it did not run to
// its end within half a minute; its exit status does not reach the Windows
// side, so look at what it made.
bool RunHostShell(const std::string& script);
// The host's path of a Windows path under Wine, through the drives of the
// prefix ($WINEPREFIX/dosdevices/c:/...).
std::string HostPath(const std::string& path);
#endif

}  // namespace shelvix::test
