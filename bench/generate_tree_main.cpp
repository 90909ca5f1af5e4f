// shelvix-bench-tree ROOT BOOKS PAGES SEED: writes a synthetic collection and
// prints "books folders files".

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/tree_generator.h"

// Exits with 64 for a wrong number of arguments and 1 when GenerateTree throws; both messages go
// to stderr, so stdout carries only the three counts.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s ROOT BOOKS PAGES SEED\n", argv[0]);
    return 64;
  }
  try {
    // std::atol reports no error: an argument that is no number arrives as 0.
    const shelvix::bench::TreeSummary summary = shelvix::bench::GenerateTree(
        argv[1], {.books = static_cast<unsigned>(std::atol(argv[2])),
                  .pages = static_cast<unsigned>(std::atol(argv[3])),
                  .seed = static_cast<std::uint32_t>(std::atol(argv[4]))});
    std::printf("%zu %zu %zu\n", summary.books, summary.folders, summary.files);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
