#pragma once
// What the fuzz targets share: a scratch folder of this process on a memory
// file system, and a check that stops the run with a reason.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace shelvix::fuzz {

inline const std::string& ScratchFolder() {
  // Each process of a -fork or -jobs run gets its own.
  static const std::string folder = [] {
    const std::string path = "/dev/shm/shelvix-fuzz-" + std::to_string(std::random_device{}());
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace shelvix::fuzz
