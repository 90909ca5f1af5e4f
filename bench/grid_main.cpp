// shelvix-bench-grid RECORDS REPEATS: a catalog of RECORDS records, as the
// scan writes them, opened in the grid, saved from it, and registered with a
// reader. Prints the median of each in milliseconds: "load save register".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "bench_support.h"
#include "editor/book_grid.h"
#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "reader/registration.h"

namespace {

// Times each run separately and returns the middle time, so that one slow run, such as a first one
// with cold caches, does not shift the figure. An even number takes the upper middle: of 4 runs,
// the third fastest.
double MedianMilliseconds(int repeats, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  return shelvix::bench::RunBenchmark(
      argc, argv, "grid", [&](long count, int repeats, const std::filesystem::path& dir) {
        // Creates the scratch folder as well, as a parent of these two.
        std::filesystem::create_directories(dir / "reader/local");
        shelvix::StringList lines;
        lines.reserve(count);
        for (long i = 0; i < count; ++i) {
          // Record 457, for example, is "书名457" in the folder "中国历史7" with 157 pages.
          const std::string name = (i % 2 ? "书名" : "Book ") + std::to_string(i);
          lines.push_back(
              shelvix::CatalogRecord::OfBook(
                  name, "Z:\\books\\中国历史" + std::to_string(i % 50) + "\\" + name, 100 + i % 400)
                  .Line());
        }
        const std::string catalog = (dir / "bkList.dat").string();
        shelvix::SaveLines(lines, catalog);
        shelvix::SaveLines({}, (dir / "reader/local/liblist.dat").string());

        shelvix::editor::BookGrid grid;
        // Assigned to the outer grid, so that the last one loaded is there for the check and the
        // saves below.
        const double load =
            MedianMilliseconds(repeats, [&] { grid = shelvix::editor::LoadBookGrid(catalog); });
        if (grid.size() != static_cast<std::size_t>(count)) throw std::runtime_error("rows lost");
        // One cell typed before each save, as a user saves.
        int edits = 0;
        const double save = MedianMilliseconds(repeats, [&] {
          // The counter makes the author differ from the one before, "1", "2", "3", so no save
          // meets unchanged contents. The edit itself falls within the timed part.
          grid.SetField(0, shelvix::CatalogField::author, std::to_string(++edits));
          shelvix::editor::SaveBookGrid(grid, catalog);
        });
        // Registers the catalog as the last save left it, with the same reader each time and
        // nothing reset in between. A notice is taken as a failure, and its text ends the
        // benchmark.
        const double registration = MedianMilliseconds(repeats, [&] {
          const auto outcome = shelvix::AddToReader((dir / "reader").string(), catalog);
          if (outcome.notice) throw std::runtime_error(*outcome.notice);
        });
        std::printf("%.1f %.1f %.1f\n", load, save, registration);
      });
}
