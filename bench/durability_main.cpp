// What flushing costs: N small files saved each flushed to disk before its
// rename, against the same saved in a batch with one flush of the file
// system at the end. Prints seconds for each.
//   shelvix-bench-durability FOLDER [COUNT]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "library/line_file.h"
#include "platform/atomic_save.h"

using namespace shelvix;

namespace {

double SaveAll(const std::string& folder, int count, platform::Durability durability) {
  const StringList lines = {"[General Information]", "书名=书", "作者=Foldwren", "页数=250", "SS号=0"};
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    SaveLines(lines, folder + "/" + std::to_string(i) + ".dat", durability);
  }
  if (durability == platform::Durability::kBatched) platform::FlushFileSystem();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: shelvix-bench-durability FOLDER [COUNT]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = argc > 2 ? std::stoi(argv[2]) : 20000;
  for (const auto& [name, durability] :
       {std::pair{"batched, one flush", platform::Durability::kBatched},
        std::pair{"each flushed", platform::Durability::kFlushToDisk}}) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::printf("%d files, %s: %.2f s\n", count, name, SaveAll(folder, count, durability));
  }
  std::filesystem::remove_all(folder);
}
