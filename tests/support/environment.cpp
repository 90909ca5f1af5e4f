#include "support/environment.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace shelvix::test {

#ifdef _WIN32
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

bool RunHostShell(const std::string& script) {
  // Wine starts a host program named by its path on drive Z: as it is, but
  // cannot wait for it: the handle it gives back may be signalled at once,
  // or never. So the script ends by making a marker, which is waited for.
  const TempDir scratch;
  const std::string marker = scratch / "host-shell-done";
  // The arguments are joined into one command line and split again, so the
  // script goes in double quotes (it holds none of its own).
  std::wstring command =
      L"Z:\\bin\\sh -c \"" + Wide(script) + L"; touch '" + Wide(HostPath(marker)) + L"'\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  for (int waited = 0; waited < 600; ++waited) {
    if (std::filesystem::exists(FsPath(marker))) return true;
    ::Sleep(50);
  }
  return false;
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
