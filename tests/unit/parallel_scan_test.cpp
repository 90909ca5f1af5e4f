// The walk that reads folders in parallel must give the one-by-one walk's
// catalog, book information files, failures and observer calls, for any
// number of jobs, on generated collections.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "bench/tree_generator.h"
#include "catalog/read_ahead.h"
#include "catalog/start_command.h"
#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "formats/line_file_save.h"
#include "formats/paths.h"
#include "formats/record.h"
#include "platform/error.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::FsPath;
using test::ReadBytes;
using test::TempDir;
using test::Utf8Path;

constexpr unsigned kJobCounts[] = {2, 3, 8, 64};

struct ScanResult {
  StringList records;
  ScanTotals totals;
};

// Records with the collection's root written as "R", so that two copies of
// one collection can be compared.
ScanResult Scan(const std::string& root, unsigned jobs, bool updateBookInfo = false) {
  ScanResult result;
  ScanOptions options;
  options.jobs = jobs;
  options.updateBookInfo = updateBookInfo;
  options.urlOf = [&](const std::string& path) { return "R" + path.substr(root.size()); };
  result.totals = ScanBookFolders(root, options, result.records);
  return result;
}

void ExpectSameTotals(const ScanTotals& actual, const ScanTotals& expected) {
  EXPECT_EQ(actual.books, expected.books);
  EXPECT_EQ(actual.pages, expected.pages);
  EXPECT_EQ(actual.folders, expected.folders);
}

// Every file below `root` with its bytes, links not followed.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FsPath(root))) {
    if (entry.symlink_status().type() == std::filesystem::file_type::regular) {
      const std::string path = Utf8Path(entry.path());
      files[path.substr(root.size())] = ReadBytes(path);
    }
  }
  return files;
}

std::string Collection(const TempDir& dir, const std::string& name, unsigned books = 300) {
  const std::string root = dir / name;
  bench::GenerateTree(root, {.books = books, .pages = 12, .seed = 7});
  return root;
}

// A local file system's folders are read at processor speed, so its pool
// has no more workers than processors; anything else (here /proc, which no
// disk holds, as no share or FUSE mount does) keeps the jobs asked for.
TEST(ParallelScan, ALocalFileSystemIsReadByNoMoreWorkersThanProcessors) {
  test::TempDir dir;
  const unsigned processors = std::max(2u, std::thread::hardware_concurrency());
  for (const unsigned jobs : {2u, 8u, 64u}) {
    SCOPED_TRACE(jobs);
    EXPECT_EQ(ThreadsFor(dir.path(), jobs), std::min(jobs, processors));
#ifndef _WIN32
    EXPECT_EQ(ThreadsFor("/proc", jobs), jobs);
#endif
  }
}

TEST(ParallelScan, RecordsAreTheSameForAnyNumberOfJobs) {
  TempDir dir;
  const std::string root = dir / "books";
  const bench::TreeSummary summary =
      bench::GenerateTree(root, {.books = 400, .pages = 12, .seed = 3});
  ScanResult expected = Scan(root, 1);
  ASSERT_EQ(expected.records.size(), summary.books);
#ifndef _WIN32
  // Links make the same folders appear twice, and one leads back up. (On
  // Windows links need a privilege.)
  std::filesystem::create_directory_symlink(root + "/History0", root + "/A link");
  std::filesystem::create_directory_symlink(root, root + "/History0/Loop");
  expected = Scan(root, 1);
  ASSERT_GT(expected.records.size(), summary.books);
#endif
  for (unsigned jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    const ScanResult parallel = Scan(root, jobs);
    EXPECT_EQ(parallel.records, expected.records);
    ExpectSameTotals(parallel.totals, expected.totals);
  }
}

TEST(ParallelScan, BookInformationIsTheSameForAnyNumberOfJobs) {
  TempDir dir;
  const std::string root = Collection(dir, "sequential");
  const ScanResult sequential = Scan(root, 1, true);
  const auto expected = Snapshot(root);
  // The collection's own files are code page 936, as the reader's are: the
  // update replaces their title line, and every line is one it knows.
  for (const auto& [path, bytes] : expected) {
    if (!path.ends_with("bookinfo.dat")) continue;
    int titles = 0;
    for (const std::string& line : DecodeLines(bytes)) {
      titles += line.starts_with("书名=");
      EXPECT_TRUE(line == "[General Information]" || line.starts_with("书名=") ||
                  line.starts_with("作者=") || line.starts_with("页数=") ||
                  line.starts_with("SS号="))
          << path << ": " << line;
    }
    EXPECT_EQ(titles, 1) << path;
  }
  for (unsigned jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    const std::string copy = Collection(dir, "jobs" + std::to_string(jobs));
    EXPECT_EQ(Scan(copy, jobs, true).records, sequential.records);
    EXPECT_EQ(Snapshot(copy), expected);
  }
}

// A copy of the collection that was catalogued before: a third of its books
// have an author and SS number in bookinfo.dat, a fifth were edited in the
// catalog, one of those also has its title changed, and one book is gone.
// Gives the number of records edited.
std::size_t CatalogueBefore(const std::string& root) {
  StringList records;
  ScanOptions options;
  options.urlOf = [](const std::string& path) { return path; };
  ScanBookFolders(root, options, records);
  const BookUrlMapper urlOf = ReaderPathMapper("");
  for (std::size_t k = 0; k < records.size(); ++k) {
    std::string& record = records[k];
    const std::string folder = GetField(record, "|", 2);
    record.replace(record.find(folder), folder.size(), urlOf(folder));
    if (k % 3 == 0) {
      SaveLines({"[General Information]", "作者=Author " + std::to_string(k),
                 "SS号=" + std::to_string(1000 + k)},
                JoinPath(folder, "bookinfo.dat"));
    }
    if (k % 5 == 0) {
      record.replace(record.find("||0||"), 5, "|Editor " + std::to_string(k) + "|0|2001|");
    }
    if (k % 50 == 0) record = "Title " + std::to_string(k) + record.substr(record.find('|'));
  }
  const std::size_t edited = (records.size() + 4) / 5;
  records.push_back(CatalogRecord::OfBook("Gone", urlOf(JoinPath(root, "Gone")), 1).Line());
  SaveLines(records, JoinPath(root, "bkList.dat"));
  return edited;
}

TEST(ParallelScan, CarriedOverRecordsAreTheSameForAnyNumberOfJobs) {
  TempDir dir;
  std::string expectedCatalog;
  std::map<std::string, std::string> expectedFiles;
  std::optional<CarryOverCounts> expectedCounts;
  for (unsigned jobs : {1u, 2u, 3u, 8u, 64u}) {
    SCOPED_TRACE(jobs);
    const std::string root = Collection(dir, "jobs" + std::to_string(jobs), 150);
    const std::size_t edited = CatalogueBefore(root);
    StartRequest request;
    request.bookDirectories = {{root, {}}};
    request.catalogInBookDirectory = true;
    request.addToReader = false;
    request.carriedOver.edits = true;
    request.carriedOver.bookInfoFields = true;
    request.jobs = jobs;
    const StartOutcome outcome = RunStartCommand(request);
    ASSERT_TRUE(outcome.carriedOver);
    std::string catalog = ReadBytes(JoinPath(root, "bkList.dat"));
    std::filesystem::remove(FsPath(JoinPath(root, "bkList.dat")));
    const std::string rootUrl = ReaderPathMapper("")(root);
    for (std::size_t at; (at = catalog.find(rootUrl)) != std::string::npos;) {
      catalog.replace(at, rootUrl.size(), "R");
    }
    if (!expectedCounts) {
      expectedCatalog = catalog;
      expectedFiles = Snapshot(root);
      expectedCounts = outcome.carriedOver;
      EXPECT_EQ(expectedCounts->dropped, 1u);
      EXPECT_GT(expectedCounts->filled, 30u);
      EXPECT_EQ(expectedCounts->kept, edited);
      continue;
    }
    EXPECT_EQ(catalog, expectedCatalog);
    EXPECT_EQ(Snapshot(root), expectedFiles);
    EXPECT_EQ(outcome.carriedOver->added, expectedCounts->added);
    EXPECT_EQ(outcome.carriedOver->kept, expectedCounts->kept);
    EXPECT_EQ(outcome.carriedOver->filled, expectedCounts->filled);
    EXPECT_EQ(outcome.carriedOver->dropped, expectedCounts->dropped);
  }
}

// Book k's bookinfo.dat is a folder, so updating it fails: the books before
// it are updated, the later ones are not, and no catalog is written.
TEST(ParallelScan, AFailingBookInformationUpdateStopsAtTheSameBook) {
  TempDir dir;
  std::map<std::string, std::string> expectedFiles;
  std::string expectedError;
  for (unsigned jobs : {1u, 2u, 8u, 64u}) {
    SCOPED_TRACE(jobs);
    const std::string root = Collection(dir, "jobs" + std::to_string(jobs));
    const std::string bookPath = root + GetField(Scan(root, 1).records.at(40), "|", 2).substr(1);
    std::filesystem::remove(FsPath(bookPath + "/bookinfo.dat"));
    std::filesystem::create_directory(FsPath(bookPath + "/bookinfo.dat"));

    StartRequest request;
    request.bookDirectories = {{root, {}}};
    request.catalogInBookDirectory = true;
    request.addToReader = false;
    request.jobs = jobs;
    std::string error;
    try {
      (void)RunStartCommand(request);
    } catch (const Error& e) {
      error = e.what();
    }
    ASSERT_NE(error.find("bookinfo.dat"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(FsPath(root + "/bkList.dat")));
    const std::string tail = error.substr(error.find(root) + root.size());
    if (jobs == 1) {
      expectedError = tail;
      expectedFiles = Snapshot(root);
    } else {
      EXPECT_EQ(tail, expectedError);
      EXPECT_EQ(Snapshot(root), expectedFiles);
    }
  }
}

// Remembers each call and asks to stop at the given folder.
class CancellingObserver : public ScanObserver {
 public:
  explicit CancellingObserver(std::size_t stopAt) : stopAt_(stopAt) {}
  void FolderVisited(const ScanTotals& totals, const std::string& folder) override {
    calls.push_back(std::to_string(totals.books) + " " + std::to_string(totals.folders) + " " +
                    folder);
    if (std::this_thread::get_id() != caller) offThread = true;
  }
  bool CancelRequested() override { return calls.size() >= stopAt_; }

  std::vector<std::string> calls;
  std::thread::id caller = std::this_thread::get_id();
  bool offThread = false;

 private:
  std::size_t stopAt_;
};

std::vector<std::string> CallsUntilCancelled(const std::string& root, unsigned jobs,
                                             std::size_t stopAt) {
  CancellingObserver observer(stopAt);
  ScanOptions options;
  options.jobs = jobs;
  options.observer = &observer;
  StringList records;
  EXPECT_THROW(ScanBookFolders(root, options, records), ScanCancelled);
  EXPECT_FALSE(observer.offThread) << "the observer was called off the calling thread";
  return observer.calls;
}

TEST(ParallelScan, TheObserverSeesTheSameFoldersInOrderAndCanStopTheWalk) {
  TempDir dir;
  const std::string root = Collection(dir, "books");
  const std::vector<std::string> sequential = CallsUntilCancelled(root, 1, 120);
  ASSERT_EQ(sequential.size(), 120u);
  for (unsigned jobs : kJobCounts) {
    SCOPED_TRACE(jobs);
    EXPECT_EQ(CallsUntilCancelled(root, jobs, 120), sequential);
  }
}

// Deep enough that the workers read far ahead of a walk that stops at its
// first folder; on Windows as deep as a path of MAX_PATH (260) reaches.
#ifdef _WIN32
constexpr int kDeepLevels = 100;
#else
constexpr int kDeepLevels = 1800;
#endif

// Asks to stop at the first folder once the workers have read ahead as many
// folders as there are below it.
class StopOnceReadAhead : public ScanObserver {
 public:
  explicit StopOnceReadAhead(std::size_t folders) : folders_(folders) {}
  void FolderVisited(const ScanTotals&, const std::string&) override {}
  bool CancelRequested() override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (PendingFolder::Live() < folders_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    readAhead = PendingFolder::Live();
    return true;
  }

  std::size_t readAhead = 0;

 private:
  std::size_t folders_;
};

TEST(ParallelScan, StoppingEarlyInADeepTreeFreesWhatWasReadAhead) {
  TempDir dir;
  std::string deep = dir.MakeDirs("books");
  std::filesystem::path chain = FsPath(deep);
  for (int level = 0; level < kDeepLevels; ++level) {
    chain /= "d";
    std::filesystem::create_directory(chain);
  }
  ASSERT_EQ(PendingFolder::Live(), 0u);
  StopOnceReadAhead observer(kDeepLevels);
  ScanOptions options;
  options.jobs = 64;
  options.observer = &observer;
  StringList records;
  EXPECT_THROW(ScanBookFolders(deep, options, records), ScanCancelled);
  // The whole chain was waiting when the walk stopped, and went with it.
  EXPECT_EQ(observer.readAhead, static_cast<std::size_t>(kDeepLevels));
  EXPECT_EQ(PendingFolder::Live(), 0u);
}

TEST(ReadAhead, AChainOfPendingFoldersDeeperThanTheStackIsFreed) {
  // Freed one level inside the other, a chain this deep overflows the stack.
  constexpr int kLevels = 500'000;
  {
    auto top = std::make_unique<PendingFolder>();
    PendingFolder* bottom = top.get();
    for (int level = 1; level < kLevels; ++level) {
      bottom->subfolders.push_back(std::make_unique<PendingFolder>());
      bottom = bottom->subfolders.back().get();
    }
    ASSERT_EQ(PendingFolder::Live(), static_cast<std::size_t>(kLevels));
  }
  EXPECT_EQ(PendingFolder::Live(), 0u);
}

}  // namespace
}  // namespace shelvix
