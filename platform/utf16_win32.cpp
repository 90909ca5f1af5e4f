// Windows: UTF-8 and UTF-16 converted by hand, since MultiByteToWideChar
// replaces unpaired surrogates, which Windows names may hold.

#include "platform/utf16_win32.h"

#include "platform/unicode.h"

namespace shelvix::platform {

std::wstring Utf16(std::string_view utf8) { return Utf16Of<wchar_t>(utf8); }

std::string Utf8(std::wstring_view utf16) { return Utf8Of(utf16); }

}  // namespace shelvix::platform
