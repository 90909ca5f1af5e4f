#pragma once
// Directory paths as the user types them: one trailing separator stripped,
// names joined with one separator between.

#include <string>
#include <string_view>

namespace shelvix {

// Removes one trailing native separator; "" stays "".
std::string StripTrailingSeparator(std::string path);

// directory + separator + name.
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace shelvix
