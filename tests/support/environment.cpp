#include "support/environment.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace shelvix::test {

#ifdef _WIN32
#include <process.h>

namespace {
std::wstring Wide(const std::string& utf8) { return FsPath(utf8).native(); }
}  // namespace

std::optional<std::string> GetEnvironment(const std::string& name) {
  const wchar_t* value = ::_wgetenv(Wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8Path(std::filesystem::path(value));
}

void SetEnvironment(const std::string& name, const std::string& value) {
  ::_wputenv_s(Wide(name).c_str(), Wide(value).c_str());
}

// An empty value removes the variable on Windows.
void UnsetEnvironment(const std::string& name) { ::_wputenv_s(Wide(name).c_str(), L""); }

int RunShell(const std::string& command) { return ::_wsystem(Wide(command).c_str()); }

void RunHostShell(const std::string& script) {
  // Wine starts a host program named by its path on drive Z: as it is. The
  // arguments are joined into one command line and split again, so the
  // script goes in double quotes (it holds none of its own).
  const std::wstring quoted = L"\"" + Wide(script) + L"\"";
  ::_wspawnl(_P_WAIT, L"Z:\\bin\\sh", L"sh", L"-c", quoted.c_str(), nullptr);
}

std::string HostPath(const std::string& path) {
  const std::optional<std::string> prefix = GetEnvironment("WINEPREFIX");
  std::string host =
      (prefix ? *prefix : GetEnvironment("HOME").value_or("") + "/.wine") + "/dosdevices/";
  host += static_cast<char>(std::tolower(static_cast<unsigned char>(path.at(0))));
  for (const char c : path.substr(1)) host += c == '\\' ? '/' : c;
  return host;
}
#else
std::optional<std::string> GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnvironment(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }

int RunShell(const std::string& command) { return std::system(command.c_str()); }
#endif

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)), old_(GetEnvironment(name_)) {
  SetEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (old_) {
    SetEnvironment(name_, *old_);
  } else {
    UnsetEnvironment(name_);
  }
}

}  // namespace shelvix::test
