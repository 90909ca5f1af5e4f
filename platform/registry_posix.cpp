// POSIX: the registry is the one of the Wine prefix the reader runs in,
// kept as the text file system.reg (HKEY_LOCAL_MACHINE) in the prefix.
#include "platform/registry.h"

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/wine_paths.h"
#include "platform/wine_registry_file.h"

namespace shelvix::platform {
namespace {

std::string_view WithoutLeadingBackslashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  return path;
}

// A 32-bit program's "Software\..." lives below "Software\Wow6432Node\..."
// in a 64-bit prefix; a 32-bit prefix has no such key, and the plain one is
// its only view.
std::string ThirtyTwoBitView(std::string_view key) {
  constexpr std::string_view kSoftware = "software";
  if (key.size() < kSoftware.size()) return "";
  for (std::size_t i = 0; i < kSoftware.size(); ++i) {
    const char c = key[i] >= 'A' && key[i] <= 'Z' ? static_cast<char>(key[i] - 'A' + 'a') : key[i];
    if (c != kSoftware[i]) return "";
  }
  if (key.size() > kSoftware.size() && key[kSoftware.size()] != '\\') return "";
  return std::string(key.substr(0, kSoftware.size())) + "\\Wow6432Node" +
         std::string(key.substr(kSoftware.size()));
}

}  // namespace

std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view valueName) {
  const std::string prefix = DefaultWinePrefix();
  if (prefix.empty()) return std::nullopt;
  const std::string registryFile = prefix + "/system.reg";
  if (!FileExists(registryFile)) return std::nullopt;
  const std::string text = ReadWholeFile(registryFile);

  const std::string_view key = WithoutLeadingBackslashes(keyPath);
  for (const std::string& view : {ThirtyTwoBitView(key), std::string(key)}) {
    if (view.empty()) continue;
    const auto value = FindRegistryFileValue(text, view, valueName);
    if (!value) continue;
    if (value->type != kRegistryString && value->type != kRegistryExpandString) {
      throw Error("Invalid data type for '" + std::string(valueName) + "'");
    }
    return value->text;
  }
  return std::nullopt;
}

}  // namespace shelvix::platform
