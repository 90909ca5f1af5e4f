#pragma once
// Windows only: the program's UTF-8 text as the UTF-16 of the Win32 API.
//
// Windows names are any sequence of 16-bit units, unpaired surrogates
// included; those travel in UTF-8 as encoded surrogates (as the code page 936
// escapes do), so every name read can be given back to the system unchanged.

#include <string>
#include <string_view>

namespace shelvix::platform {

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace shelvix::platform
