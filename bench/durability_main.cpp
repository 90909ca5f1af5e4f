// What making book information durable costs, for COUNT book folders each
// getting a new bookinfo.dat:
//  - as the Start command writes them: by the book information writer's
//    threads and its save batch, which on a local file system of the kernel
//    flushes it once before the renames and once after, elsewhere each file
//    before its rename;
//  - each saved and flushed on its own, with its folder, before the next;
//  - on Linux, the earlier way, for comparison: renamed unflushed, one
//    sync() of the whole machine at the end, which a power cut between a
//    rename and the sync could leave torn.
// Prints seconds for each; --without-each leaves out the second, which for
// 100,000 files takes minutes.
//   shelvix-bench-durability FOLDER [COUNT] [--without-each]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#ifdef __linux__
#include <unistd.h>
#endif

#include "catalog/book_info.h"
#include "catalog/book_info_writer.h"
#include "formats/book_info_file.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "platform/atomic_save.h"

using namespace shelvix;

namespace {

double Timed(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Writer(const std::string& folder, int count) {
  BookInfoWriter writer(kBookInfoThreads);
  for (int i = 0; i < count; ++i) writer.Update(folder, std::to_string(i), 250);
  writer.Finish();
}

void EachFlushed(const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = std::to_string(i);
    SaveLines(NewBookInfoLines(name, 250), folder + "/" + name + "/bookinfo.dat");
  }
}

#ifdef __linux__
void RenamedUnflushed(const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = std::to_string(i);
    const std::string path = folder + "/" + name + "/bookinfo.dat";
    std::ofstream(path + ".new", std::ios::binary) << EncodeLines(NewBookInfoLines(name, 250));
    std::filesystem::rename(path + ".new", path);
  }
  ::sync();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: shelvix-bench-durability FOLDER [COUNT] [--without-each]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = argc > 2 ? std::stoi(argv[2]) : 5000;
  const bool withoutEach = argc > 3 && std::string(argv[3]) == "--without-each";
  const std::pair<const char*, void (*)(const std::string&, int)> ways[] = {
      {"writer threads, flushed before rename, one file system flush", Writer},
      {"each flushed on its own", EachFlushed},
#ifdef __linux__
      {"earlier: renamed unflushed, one sync()", RenamedUnflushed},
#endif
  };
  for (const auto& [name, way] : ways) {
    if (withoutEach && way == EachFlushed) continue;
    std::filesystem::remove_all(folder);
    for (int i = 0; i < count; ++i)
      std::filesystem::create_directories(folder + "/" + std::to_string(i));
#ifdef __linux__
    ::sync();
#endif
    std::printf("%d files, %s: %.2f s\n", count, name, Timed([&] { way(folder, count); }));
  }
  std::filesystem::remove_all(folder);
}
