#pragma once
// FNV-1a, 64 bits on every platform: a short, stable hash of bytes, for
// telling texts apart where a collision costs little (one in 2^64).

#include <cstdint>
#include <string_view>

namespace shelvix {

inline std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : bytes) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  }
  return hash;
}

}  // namespace shelvix
