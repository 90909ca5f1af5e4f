#pragma once
// The parent folder and the base name of a native path, one answer for
// every caller.

#include <string>
#include <string_view>

namespace shelvix::platform {

// The path up to its last separator (kSeparators): "/a/b" gives "/a", "/a"
// gives "/" (a root keeps its separator, "C:\a" gives "C:\"), and a bare
// name "".
std::string ParentDirectory(std::string_view path);

// The name after the last separator; a bare name is its own.
std::string BaseName(std::string_view path);

}  // namespace shelvix::platform
