#pragma once
// Texts in the order Chinese users expect them in a list: Chinese by pinyin,
// as the system's collation for Chinese orders it (ICU on POSIX, the Windows
// tables on Windows); where the system has none, by code point.

#include <string>
#include <string_view>

namespace shelvix::platform {

// A key whose byte order (memcmp, std::string's <) is the order of the
// texts. Keys are comparable only with keys made by the same program run.
std::string ChineseSortKey(std::string_view utf8);

}  // namespace shelvix::platform
