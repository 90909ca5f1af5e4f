// shelvix-bench-tree ROOT BOOKS PAGES SEED [--sound]: writes a synthetic
// collection and prints "books folders files". --sound: pages of one byte
// and titles of their own, as a check's benchmark wants them.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "bench/tree_generator.h"

int main(int argc, char** argv) {
  const bool sound = argc == 6 && std::strcmp(argv[5], "--sound") == 0;
  if (argc != 5 && !sound) {
    std::fprintf(stderr, "usage: %s ROOT BOOKS PAGES SEED [--sound]\n", argv[0]);
    return 64;
  }
  try {
    const shelvix::bench::TreeSummary summary = shelvix::bench::GenerateTree(
        argv[1], {.books = static_cast<unsigned>(std::atol(argv[2])),
                  .pages = static_cast<unsigned>(std::atol(argv[3])),
                  .seed = static_cast<std::uint32_t>(std::atol(argv[4])),
                  .sound = sound});
    std::printf("%zu %zu %zu\n", summary.books, summary.folders, summary.files);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
