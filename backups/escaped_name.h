#pragma once
// A path or a name written so that it is one file name, and a line of a
// listing: each byte that may not stand there as %XX.

#include <cstddef>
#include <string>
#include <string_view>

namespace shelvix {

// The characters no file name may hold on either platform ("\", "/", ":"
// and the like, control characters), and "%", as %XX.
std::string EscapedName(std::string_view text);

// The longest end of `text` whose EscapedName is at most `limit` bytes,
// escaped; it begins at a whole UTF-8 character.
std::string EscapedTail(std::string_view text, std::size_t limit);

// Control characters (a tab, a line break) as %XX, every other byte as it
// is: a path that a line of tab-separated fields can hold.
std::string WithoutControlCharacters(std::string_view text);

}  // namespace shelvix
