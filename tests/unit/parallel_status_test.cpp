// A listing whose status calls are made side by side, as on FUSE mounts and
// shares, gives what the listing making them one after another gives: the
// same sizes, the same entries, in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/collection_check.h"
#include "platform/fs.h"
#include "support/temp_dir.h"
#ifndef _WIN32
#include "platform/status_pool_linux.h"
#endif

namespace shelvix {
namespace {

using test::TempDir;

std::string PageName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%06d.pdg", number);
  return name;
}

class SideBySideTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' listing carries the sizes: no status call is made";
#endif
  }

  // What `run` gives with the status calls made one after another (on this
  // local disk), and then side by side.
  template <typename Run>
  auto BothWays(const Run& run) {
    auto sequential = run();
#ifndef _WIN32
    platform::MakeStatusCallsSideBySideEverywhere(true);
#endif
    auto sideBySide = run();
#ifndef _WIN32
    platform::MakeStatusCallsSideBySideEverywhere(false);
#endif
    return std::make_pair(std::move(sequential), std::move(sideBySide));
  }

  TempDir dir_;
};

// Every call the listing makes, in order: "size NAME BYTES" for a size,
// "dir NAME" or "file NAME" for an entry; "failed CODE" when it fails.
std::vector<std::string> Listed(const std::string& folder) {
  std::vector<std::string> calls;
  const platform::SizeRequest sizes{
      [](std::string_view name) { return name.ends_with(".pdg"); },
      [&](std::string_view name, std::uint64_t size) {
        calls.push_back("size " + std::string(name) + " " + std::to_string(size));
      }};
  platform::ListFailure failure;
  const auto identity = platform::ListDirectory(
      folder,
      [&](std::string_view name, bool isDirectory) {
        calls.push_back((isDirectory ? "dir " : "file ") + std::string(name));
      },
      &failure, &sizes);
  if (!identity) calls.push_back("failed " + std::to_string(failure.code));
  return calls;
}

std::size_t CountStartingWith(const std::vector<std::string>& calls, std::string_view start) {
  std::size_t count = 0;
  for (const std::string& call : calls) count += call.starts_with(start);
  return count;
}

TEST_F(SideBySideTest, AListingGivesTheSameSizesAndEntriesInTheSameOrder) {
  namespace fs = std::filesystem;
  for (int page = 1; page <= 40; ++page) {
    dir_.Write("book/" + PageName(page), std::string(static_cast<std::size_t>(page % 4), 'x'));
  }
  dir_.Write("book/bookinfo.dat", "[General Information]\r\n");
  dir_.MakeDirs("book/000041.pdg");  // a folder named as a page: no size
  dir_.MakeDirs("book/inner");
  fs::create_symlink(dir_ / "book/000003.pdg", dir_ / "book/000042.pdg");
  fs::create_symlink(dir_ / "book/inner", dir_ / "book/000043.pdg");
  fs::create_symlink(dir_ / "book/gone", dir_ / "book/000044.pdg");        // leads nowhere
  fs::create_symlink(dir_ / "book/000045.pdg", dir_ / "book/000045.pdg");  // into itself
  fs::create_symlink(dir_ / "book/inner", dir_ / "book/link");

  const auto [sequential, sideBySide] = BothWays([&] { return Listed(dir_ / "book"); });
  EXPECT_EQ(sideBySide, sequential);
  // The pages, and the link to one, have sizes; the link into a folder is
  // one, the broken links are files without a size.
  EXPECT_EQ(CountStartingWith(sequential, "size "), 41u);
  EXPECT_EQ(CountStartingWith(sequential, "dir "), 4u);
  EXPECT_EQ(CountStartingWith(sequential, "file "), 44u);
  const auto linked = std::find(sequential.begin(), sequential.end(), "file 000042.pdg");
  ASSERT_NE(linked, sequential.begin());
  EXPECT_EQ(*(linked - 1), "size 000042.pdg 3");
}

TEST_F(SideBySideTest, AFolderListedInSeveralReadsGivesTheSameToo) {
  // More names than one read of the listing holds (256 KiB, 32 bytes each).
  constexpr int kPages = 9000;
  for (int page = 1; page <= kPages; ++page) {
    dir_.Write("big/" + PageName(page), page % 7 == 0 ? "x" : "");
  }
  const auto [sequential, sideBySide] = BothWays([&] { return Listed(dir_ / "big"); });
  EXPECT_EQ(sideBySide, sequential);
  EXPECT_EQ(CountStartingWith(sequential, "size "), std::size_t{kPages});
  const auto empty = std::count_if(
      sequential.begin(), sequential.end(),
      [](const std::string& call) { return call.starts_with("size ") && call.ends_with(" 0"); });
  EXPECT_EQ(empty, kPages - kPages / 7);
}

TEST_F(SideBySideTest, ACheckWithFoldersReadInParallelFindsTheSameEmptyPages) {
  // Books listed by many workers at once, their calls sharing the threads;
  // some with more empty pages than a report names.
  for (int book = 0; book < 48; ++book) {
    const std::string folder = "books/" + std::to_string(book) + "/";
    for (int page = 1; page <= 60; ++page) {
      const bool empty = (book % 3 == 0 && page % 2 == 0) || (book % 5 == 0 && page == 60);
      dir_.Write(folder + PageName(page), empty ? "" : "x");
    }
  }
  CheckRequest request;
  request.bookDirectories = {dir_ / "books"};
  request.jobs = 16;
  const auto check = [&] {
    std::vector<std::string> lines;
    for (const Problem& problem : CheckCollection(request).problems) {
      lines.push_back(std::string(KindName(problem.kind)) + " " + problem.folder + " " +
                      problem.detail);
    }
    return lines;
  };
  const auto [sequential, sideBySide] = BothWays(check);
  EXPECT_EQ(sideBySide, sequential);
  // Books 0, 3, …, 45, and 5, 10, …, 40 besides.
  EXPECT_EQ(sequential.size(), 16u + 6u);
}

}  // namespace
}  // namespace shelvix
