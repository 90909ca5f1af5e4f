#pragma once
// The size of one file, for a check that looks for empty page files.

#include <cstdint>
#include <optional>
#include <string>

namespace shelvix::platform {

// The size in bytes of the file at `path` (a link followed); nullopt when
// it cannot be looked at.
std::optional<std::uint64_t> FileSize(const std::string& path);

}  // namespace shelvix::platform
