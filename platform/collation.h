#pragma once
// Texts in the order Chinese users expect them in a list, as Windows orders
// them for zh-CN: digits, then Latin letters, then Chinese by pinyin (ICU on
// POSIX, the Windows tables on Windows); where the system has none, by code
// point.

#include <string>
#include <string_view>

namespace shelvix::platform {

// A key whose byte order (memcmp, std::string's <) is the order of the
// texts. Keys are comparable only with keys made by the same program run.
std::string ChineseSortKey(std::string_view utf8);

}  // namespace shelvix::platform
