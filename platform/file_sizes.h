#pragma once
// The sizes of the files in one folder, for a check that looks for empty
// page files.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace shelvix::platform {

// Lists the folder at `path` once more and gives `visit` the size of each
// entry that is no folder and whose name `wanted` accepts (links followed).
// On Windows the listing holds the sizes; on POSIX each costs a status
// call, relative to the open folder. An entry gone meanwhile is left out.
// False when the folder cannot be read.
bool ListFileSizes(const std::string& path, const std::function<bool(std::string_view)>& wanted,
                   const std::function<void(std::string_view name, std::uint64_t size)>& visit);

}  // namespace shelvix::platform
