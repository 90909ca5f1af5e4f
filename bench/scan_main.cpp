// shelvix-bench-scan ROOT JOBS: Shelvix's scan of ROOT, the catalog kept in
// memory. Prints "books pages peak_kib", the peak resident memory of the
// process.
// shelvix-bench-scan --default-jobs: prints the jobs a scan takes unless
// told, for bench/run.py.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "catalog/scan.h"

namespace {

long PeakKibibytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--default-jobs") {
    std::printf("%u\n", shelvix::kDefaultScanJobs);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROOT JOBS | --default-jobs\n", argv[0]);
    return 64;
  }
  shelvix::ScanOptions options;
  options.jobs = static_cast<unsigned>(std::atoi(argv[2]));
  shelvix::StringList records;
  const shelvix::ScanTotals totals = shelvix::ScanBookFolders(argv[1], options, records);
  std::printf("%zu %lld %ld\n", totals.books, totals.pages, PeakKibibytes());
  return 0;
}
