/*
 * Finds a string value in the machine registry of a Wine prefix by searching the text of its
 * system.reg. The key is tried first as a 32-bit program sees it and then as written, both in the
 * same loaded text, and the first view that holds the value decides. A missing file gives no
 * value, while a value of another type is thrown as an error.
 */
#include "reader/wine_registry.h"

#include "formats/ascii_case.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "reader/wine_registry_file.h"

namespace shelvix {
namespace {

// A 32-bit program's "Software\..." lives below "Software\Wow6432Node\..."
// in a 64-bit prefix; a 32-bit prefix has no such key, and the plain one is
// its only view.
std::string ThirtyTwoBitView(std::string_view key) {
  constexpr std::string_view kSoftware = "software";
  if (key.size() < kSoftware.size()) return "";
  if (!EqualsIgnoringAsciiCase(key.substr(0, kSoftware.size()), kSoftware)) return "";
  // "SoftwareX" is another key that merely begins with the word.
  if (key.size() > kSoftware.size() && key[kSoftware.size()] != '\\') return "";
  return std::string(key.substr(0, kSoftware.size())) + "\\Wow6432Node" +
         std::string(key.substr(kSoftware.size()));
}

}  // namespace

std::optional<std::string> ReadWineMachineString(const std::string& prefix,
                                                 std::string_view keyPath,
                                                 std::string_view valueName) {
  if (prefix.empty()) return std::nullopt;
  const std::string registryFile = prefix + "/system.reg";
  if (!platform::FileExists(registryFile)) return std::nullopt;
  const std::string text = platform::ReadWholeFile(registryFile);

  const std::string_view key = platform::TrimKeyBackslashes(keyPath);
  for (const std::string& view : {ThirtyTwoBitView(key), std::string(key)}) {
    // A key outside "Software" has no 32-bit view, which leaves the plain key.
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

}  // namespace shelvix
