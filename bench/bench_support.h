#pragma once
// What the benchmarks of the grid share (opening and saving it, its find bar
// and its sort, in the form and in both windows): the clock's figures and a
// large catalog whose names come in no order, so that a sort has work to do.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/string_list.h"

namespace shelvix::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

inline double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Runs a benchmark of the command line "RECORDS REPEATS" with a scratch
// folder of its own, named after it and removed afterwards. The exit
// status: 0, 64 for another command line, 1 when `body` threw (its message
// printed).
inline int RunBenchmark(
    int argc, char** argv, std::string_view name,
    const std::function<void(long records, int repeats, const std::filesystem::path& dir)>& body) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RECORDS REPEATS\n", argv[0]);
    return 64;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("shelvix-bench-" + std::string(name) + "-" + std::to_string(std::random_device{}()));
  int status = 0;
  try {
    body(std::atol(argv[1]), std::atoi(argv[2]), dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = 1;
  }
  std::filesystem::remove_all(dir);
  return status;
}

// `count` records as the scan writes them, half "Book N", half "书名N".
inline StringList ShuffledCatalog(long count) {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    const long n = (i * 7919) % 1000003;
    const std::string name = (i % 2 ? "书名" : "Book ") + std::to_string(n);
    lines.push_back(
        CatalogRecord::OfBook(name, "Z:\\books\\中国历史" + std::to_string(i % 50) + "\\" + name,
                              100 + n % 400)
            .Line());
  }
  return lines;
}

// A local library in `dir`/local: the library 小说 with the one category
// 武侠, whose catalog is ShuffledCatalog(count).
inline void WriteLocalLibrary(const std::filesystem::path& dir, long count) {
  const std::filesystem::path local = dir / "local";
  std::filesystem::create_directories(local / "xs");
  SaveLines({"小说|\\xs\\||||"}, (local / "liblist.dat").string());
  SaveLines({"武侠||wx.dat||||"}, (local / "xs" / "bktree.dat").string());
  SaveLines(ShuffledCatalog(count), (local / "xs" / "wx.dat").string());
}

// The keys the find benchmarks type into "查找：", one at a time, and take
// back by Backspace.
inline constexpr std::string_view kTypedFindText = "book 12";

}  // namespace shelvix::bench
