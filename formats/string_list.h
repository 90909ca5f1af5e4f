#pragma once
// The ordered list of text lines that every file is read into.

#include <string>
#include <vector>

namespace shelvix {

using StringList = std::vector<std::string>;

}  // namespace shelvix
