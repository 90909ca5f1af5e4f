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
// With --files, on Linux, the reference a first --bookinfo run is held to
// instead: the files a listing names (bench/bookinfo_first.py makes it from
// such a run), each written where it was with its bytes, unflushed, by one
// thread per processor, and then one syncfs of their file system; prints
// the seconds from the first write to the end of the flush. --renamed N: the
// floor of replacing each safely, each written beside under a name of its
// own, one syncfs, the files renamed into place by N threads, one more
// syncfs.
//   shelvix-bench-durability --files LISTING [--renamed N]
// LISTING: per file its path, a line feed, its size in decimal, a line feed
// and its bytes.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <thread>
#include <vector>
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

struct ListedFile {
  std::string path;
  std::string bytes;
};

std::vector<ListedFile> ReadListing(const std::string& listing) {
  std::ifstream in(listing, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<ListedFile> files;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t pathEnd = text.find('\n', at);
    const std::size_t sizeEnd = text.find('\n', pathEnd + 1);
    if (pathEnd == std::string::npos || sizeEnd == std::string::npos) {
      throw std::runtime_error("a listing ends in the middle of a file: " + listing);
    }
    const std::size_t size = std::stoul(text.substr(pathEnd + 1, sizeEnd - pathEnd - 1));
    if (sizeEnd + 1 + size > text.size()) {
      throw std::runtime_error("a listing ends in the middle of a file: " + listing);
    }
    files.push_back({text.substr(at, pathEnd - at), text.substr(sizeEnd + 1, size)});
    at = sizeEnd + 1 + size;
  }
  return files;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  if (::close(fd) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

// By the file's folder, which is there whichever name the file has.
void SyncFileSystemOf(const std::string& path) {
  const int fd = ::open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) throw std::runtime_error("cannot flush " + path);
  ::close(fd);
}

// `work` for each file on `threads` threads, each taking the next file from
// a shared counter, so that a thread held up by the journal leaves its
// share to the others.
void ForEachFile(const std::vector<ListedFile>& files, unsigned threads,
                 const std::function<void(const ListedFile&)>& work) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      try {
        for (std::size_t i = next++; i < files.size() && !failed; i = next++) work(files[i]);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        failed = true;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  if (failed) throw std::runtime_error("the files were not all written");
}

// `renamers` 0: the files written where they belong, one syncfs. Otherwise
// the least a safe replace of each costs: written beside, one syncfs, renamed
// into place by that many threads, one more syncfs.
int WriteListing(const std::string& listing, unsigned renamers) {
  const std::vector<ListedFile> files = ReadListing(listing);
  if (files.empty()) throw std::runtime_error("the listing names no file: " + listing);
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  const std::string beside = ".new";
  const double seconds = Timed([&] {
    ForEachFile(files, threads, [&](const ListedFile& file) {
      WriteFile(renamers ? file.path + beside : file.path, file.bytes);
    });
    SyncFileSystemOf(files.front().path);
    if (renamers == 0) return;
    ForEachFile(files, renamers, [&](const ListedFile& file) {
      if (::rename((file.path + beside).c_str(), file.path.c_str()) != 0) {
        throw std::runtime_error("cannot rename onto " + file.path);
      }
    });
    SyncFileSystemOf(files.front().path);
  });
  if (renamers == 0) {
    std::printf("%zu files written by %u threads, one syncfs: %.3f s\n", files.size(), threads,
                seconds);
  } else {
    std::printf("%zu files written beside by %u threads, syncfs, renamed by %u, syncfs: %.3f s\n",
                files.size(), threads, renamers, seconds);
  }
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: shelvix-bench-durability FOLDER [COUNT] [--without-each]\n"
                 "       shelvix-bench-durability --files LISTING [--renamed N]\n");
    return 2;
  }
#ifdef __linux__
  if ((argc == 3 || argc == 5) && std::string(argv[1]) == "--files") {
    try {
      const bool renamed = argc == 5 && std::string(argv[3]) == "--renamed";
      if (argc == 5 && !renamed) throw std::runtime_error("unknown option " + std::string(argv[3]));
      return WriteListing(argv[2], renamed ? static_cast<unsigned>(std::stoul(argv[4])) : 0);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
#endif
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
