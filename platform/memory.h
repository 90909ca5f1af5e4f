#pragma once
// How much memory the machine can give the program.

#include <cstdint>

namespace shelvix::platform {

// The physical memory available now without swapping, in bytes: free memory
// and caches the system would give up. 0 when unknown.
std::uint64_t AvailableMemory();

}  // namespace shelvix::platform
