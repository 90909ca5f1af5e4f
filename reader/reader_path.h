#pragma once
// Where the reader is installed.

#include <string>

namespace shelvix {

// The reader's installation directory as it recorded it in the registry, as
// a native path; empty when not recorded. Throws Error("Invalid data type for
// 'Path'") when the recorded value is not a string.
std::string GetReaderPath();

}  // namespace shelvix
