#pragma once
// Synthetic book collections for benchmarks and tests: the same tree from
// the same seed, with the shapes that real collections and the scan's traps
// have.

#include <cstdint>
#include <string>

namespace shelvix::bench {

struct TreeShape {
  unsigned books = 1000;
  unsigned pages = 100;  // per book; each book varies it by up to a quarter
  std::uint32_t seed = 1;
  // A collection as a check meets it: pages of one byte (sparse, so that
  // millions of them take no disk), but for the first page of every 500th
  // book, and a title of its own in each bookinfo.dat, so that a check
  // finds only those few empty pages and no mass of duplicates. Off, every
  // page is empty and a third of the books share the title "Old".
  bool sound = false;
};

struct TreeSummary {
  std::size_t books = 0;    // folders the scan must report as books
  std::size_t folders = 0;  // every folder below the root
  std::size_t files = 0;
};

// Fills `root` (created when missing) with categories nested up to three
// levels, series of volumes, books of "0*.pdg" pages in mixed case, stray
// files, folders that are no books, Chinese names, and the traps: a book
// inside a book, pages named "1.pdg" or "x0.pdg" only, and a folder holding
// a directory named like a page file, which makes it a book.
TreeSummary GenerateTree(const std::string& root, const TreeShape& shape);

}  // namespace shelvix::bench
