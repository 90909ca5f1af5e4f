// Cuts the power after each operation of a command in turn, the kth in run
// k, on the power-cut layer, until a run completes before its cut. After
// each cut, in both states a disk can come back in, every file is its old
// bytes or its complete new bytes (none empty, none torn, none missing that
// existed before), and the command run again gives the files of an
// undisturbed run. A run that completed loses nothing at a cut right after.
// Book information is swept on both of its paths: as the layer is, a FUSE
// mount, each file flushed before its rename; and taken for a local disk,
// whose syncfs the layer's sync stands for, the files flushed together.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "editor/book_grid.h"
#include "platform/atomic_save.h"
#include "platform/error.h"
#include "platform/temporary_files.h"
#include "power_cut_mount.h"
#include "support/data_home.h"

namespace shelvix::powercut {
namespace {

using test::Gbk;
using test::TempDir;

// A command that writes files on the layer.
struct Scenario {
  std::string name;
  // Puts the old files in place.
  std::function<void(const TempDir&)> setUp;
  // Runs the command; true when it completed.
  std::function<bool(const PowerCutMount&)> run;
  // Long sweeps are cut into parts that run side by side, each taking one
  // run of consecutive cuts.
  int parts = 1;
  SeenAs seenAs = SeenAs::kFuse;
};

struct SweepPart {
  Scenario scenario;
  int part;
};

void PrintTo(const SweepPart& sweep, std::ostream* out) { *out << sweep.scenario.name; }

// The tree the programs see, less the stale temporary files that a save cut
// short leaves and nothing reads, and less the backups, whose names hold the
// time they were taken.
using Tree = FlatTree;

// The user's data folder, where the backups go, is on the layer too.
constexpr std::string_view kDataHome = "data";

bool InDataHome(std::string_view path) {
  if (path.starts_with('/')) path.remove_prefix(1);
  return path.starts_with(kDataHome) &&
         (path.size() == kDataHome.size() || path[kDataHome.size()] == '/');
}

Tree WithoutTemporaryFiles(Tree tree) {
  std::erase_if(tree, [](const auto& entry) {
    return InDataHome(entry.first) ||
           platform::TargetOfTemporaryFile(entry.first.substr(entry.first.rfind('/') + 1))
               .has_value();
  });
  return tree;
}

Tree Snapshot(const PowerCutMount& mount) { return WithoutTemporaryFiles(mount.Tree()); }

std::string Describe(const std::optional<std::string>* bytes) {
  if (!bytes) return "missing";
  if (!*bytes) return "a folder";
  return std::to_string((*bytes)->size()) + " bytes";
}

const std::optional<std::string>* Lookup(const Tree& tree, const std::string& path) {
  const auto found = tree.find(path);
  return found == tree.end() ? nullptr : &found->second;
}

bool Same(const std::optional<std::string>* a, const std::optional<std::string>* b) {
  return a == b || (a && b && *a == *b);
}

std::set<std::string> PathsOf(std::initializer_list<const Tree*> trees) {
  std::set<std::string> paths;
  for (const Tree* tree : trees) {
    for (const auto& [path, bytes] : *tree) paths.insert(path);
  }
  return paths;
}

// The files that hold other bytes than before and are not backed up where
// they held them: every file but book information is a catalog or a file of
// the reader's library.
std::string LostWithoutBackup(const Tree& found, const Tree& old) {
  std::set<std::string> backedUp;
  for (const auto& [path, bytes] : found) {
    if (InDataHome(path) && bytes) backedUp.insert(*bytes);
  }
  std::ostringstream out;
  for (const auto& [path, bytes] : old) {
    if (!bytes || path.ends_with("bookinfo.dat")) continue;
    const auto* now = Lookup(found, path);
    if (!Same(now, &bytes) && !backedUp.contains(*bytes)) out << path << "\n";
  }
  return out.str();
}

// The paths whose state is neither of the allowed ones, each with what it
// holds and what it may hold.
std::string Mismatches(const Tree& found, const Tree& old, const Tree& complete) {
  std::ostringstream out;
  for (const std::string& path : PathsOf({&found, &old, &complete})) {
    const auto* now = Lookup(found, path);
    const auto* before = Lookup(old, path);
    const auto* after = Lookup(complete, path);
    if (Same(now, before) || Same(now, after)) continue;
    out << path << ": " << Describe(now) << ", was " << Describe(before) << ", becomes "
        << Describe(after) << "\n";
  }
  return out.str();
}

class PowerCutSweep {
 public:
  PowerCutSweep(const SweepPart& sweep, PowerCutMount& mount)
      : scenario_(sweep.scenario), part_(sweep.part), mount_(mount) {}

  // What the first cut that did not hold took, or "" when every one held.
  std::string Run() {
    scenario_.setUp(mount_.dir());
    mount_.Command("mark");
    old_ = Snapshot(mount_);
    if (!scenario_.run(mount_)) return "the undisturbed run failed";
    complete_ = Snapshot(mount_);
    if (complete_ == old_) return "the command wrote nothing";
    const long operations = mount_.Counted().operations;
    mount_.Command("cut");
    for (const char* state : {"promised", "names-ahead"}) {
      const std::string loss = mount_.Command(std::string("power-on ") + state);
      if (const std::string wrong = Mismatches(Snapshot(mount_), complete_, complete_);
          !wrong.empty()) {
        return std::string(state) + ": a completed run lost files:\n" + wrong + "the cut took:\n" +
               loss;
      }
    }
    const long first = (part_ - 1) * operations / scenario_.parts + 1;
    const long last = part_ * operations / scenario_.parts;
    for (long k = first; k <= last; ++k) {
      const std::string where =
          "cut after operation " + std::to_string(k) + " of " + std::to_string(operations) + ", ";
      mount_.Command("reset");
      mount_.Command("cut-after " + std::to_string(k));
      scenario_.run(mount_);
      if (!mount_.Counted().cut) return where + "the run took fewer operations than undisturbed";
      for (const char* state : {"promised", "names-ahead"}) {
        if (const std::string wrong = CheckCut(state); !wrong.empty()) return where + wrong;
      }
    }
    return "";
  }

 private:
  std::string CheckCut(const std::string& state) {
    const std::string loss = mount_.Command("power-on " + state);
    const std::string context = state + " state; the cut took:\n" + loss;
    const Tree found = mount_.Tree();
    if (const std::string wrong = Mismatches(WithoutTemporaryFiles(found), old_, complete_);
        !wrong.empty()) {
      return context + "files neither old nor complete after the cut:\n" + wrong;
    }
    if (const std::string lost = LostWithoutBackup(found, old_); !lost.empty()) {
      return context + "replaced, and their old bytes not kept:\n" + lost;
    }
    // Many cuts leave the same tree (a write whose data is lost changes
    // nothing); the run from it is checked once.
    if (!rerunFrom_.insert(WithoutTemporaryFiles(found)).second) return "";
    if (!scenario_.run(mount_)) return context + "the run after the cut failed";
    if (const std::string wrong = Mismatches(Snapshot(mount_), complete_, complete_);
        !wrong.empty()) {
      return context + "the run after the cut gave other files than an undisturbed run:\n" + wrong;
    }
    return "";
  }

  const Scenario& scenario_;
  const int part_;
  PowerCutMount& mount_;
  Tree old_;
  Tree complete_;
  std::set<Tree> rerunFrom_;
};

bool Cli(const PowerCutMount& mount, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), SHELVIX_CLI);
  return mount.Run(arguments).exitStatus == 0;
}

// The reader's local library with a list of its own libraries and, where
// registered before, an older registration of ours.
void ReaderLibrary(const TempDir& dir, bool registered) {
  dir.Write("reader/local/liblist.dat",
            Gbk("本地图书馆|\\本馆\\||||\r\n书目整理|\\书目整理\\||||\r\n"));
  if (registered) {
    dir.Write("reader/local/书目整理/bkList.dat", Gbk("旧书|D:\\旧书|3||0||\r\n"));
    dir.Write("reader/local/书目整理/bktree.dat", "old tree\r\n");
  }
  dir.Write("catalog/bkList.dat",
            Gbk("新书|Z:\\books\\新书|250||0||\r\nB|Z:\\books\\B|1||0||\r\n"));
}

bool Register(const PowerCutMount& mount) {
  return Cli(mount,
             {"register", "--reader", mount.dir() / "reader", mount.dir() / "catalog/bkList.dat"});
}

// Fifty books in two levels, a fifth with a book information file holding
// an author and an SS number that only it knows, and an older catalog.
void Books(const TempDir& dir) {
  for (int i = 0; i < 50; ++i) {
    const std::string book = "books/" + std::string(i % 2 ? "甲/" : "") + "书" + std::to_string(i);
    dir.Pages(book, 1 + i % 3);
    if (i % 5 == 0) {
      dir.Write(book + "/bookinfo.dat",
                Gbk("[General Information]\r\n书名=旧名\r\n作者=作者" + std::to_string(i) +
                    "\r\n页数=1\r\nSS号=" + std::to_string(10000000 + i) + "\r\n"));
    }
  }
  dir.Write("books/bkList.dat", "old catalog\r\n");
}

bool GenerateWithBookInfo(const PowerCutMount& mount) {
  return Cli(mount,
             {"generate", "--bookinfo", "--catalog-in-book-dir", "--quiet", mount.dir() / "books"});
}

const Scenario kScenarios[] = {
    {"Registration", [](const TempDir& dir) { ReaderLibrary(dir, true); }, Register},
    {"FirstRegistration", [](const TempDir& dir) { ReaderLibrary(dir, false); }, Register},
    {"GridSave",
     [](const TempDir& dir) { dir.Write("bkList.dat", Gbk("旧书|D:\\旧书|3||0||\r\n")); },
     [](const PowerCutMount& mount) {
       editor::BookGrid grid = editor::BookGrid::FromBytes("\r\n\r\n");
       grid.SetRecord(0, {"新书", "D:\\新书", "250", "", "0", ""});
       grid.SetRecord(1, {"第二本", "D:\\第二本", "3", "某人", "12345678", ""});
       try {
         editor::SaveBookGrid(grid, mount.dir() / "bkList.dat");
         return true;
       } catch (const Error&) {
         return false;
       }
     }},
    {"CatalogInBookDirectory", Books,
     [](const PowerCutMount& mount) {
       return Cli(mount, {"generate", "--catalog-in-book-dir", "--quiet", mount.dir() / "books"});
     }},
    {"BookInfo", Books, GenerateWithBookInfo, 8},
    {"BookInfoOnALocalDisk", Books, GenerateWithBookInfo, 8, SeenAs::kLocalDisk},
};

std::vector<SweepPart> SweepParts() {
  std::vector<SweepPart> parts;
  for (const Scenario& scenario : kScenarios) {
    for (int part = 1; part <= scenario.parts; ++part) parts.push_back({scenario, part});
  }
  return parts;
}

class PowerCutSweepTest : public testing::TestWithParam<SweepPart> {};

TEST_P(PowerCutSweepTest, EveryFileIsOldOrNewAndARerunCompletesIt) {
  if (const auto reason = WhyNoFuse()) GTEST_SKIP() << *reason;
  PowerCutMount mount(GetParam().scenario.seenAs);
  const test::ScopedDataHome dataHome(mount.dir() / std::string(kDataHome));
  EXPECT_EQ(PowerCutSweep(GetParam(), mount).Run(), "");
}

// The sweep can fail: the files flushed together, on a disk whose syncfs
// does nothing, are renamed over the old ones with no bytes on the disk.
TEST(PowerCutSweep, FindsTheBookInformationLostWhereSyncfsDoesNothing) {
  if (const auto reason = WhyNoFuse()) GTEST_SKIP() << *reason;
  PowerCutMount mount(SeenAs::kLocalDiskIgnoringSyncfs);
  const Scenario scenario{"BookInfo", Books, GenerateWithBookInfo};
  const std::string found = PowerCutSweep({scenario, 1}, mount).Run();
  EXPECT_NE(found.find("/bookinfo.dat: "), std::string::npos) << found;
}

// Taken for a local disk, the layer sees two syncs for all the book
// information and the catalog's own flushes (its file and its folder); as
// the FUSE mount it is, a flush per new or changed file besides.
TEST(PowerCutSweep, ALocalDiskIsFlushedTwiceForAllTheBookInformation) {
  if (const auto reason = WhyNoFuse()) GTEST_SKIP() << *reason;
  for (const SeenAs seenAs : {SeenAs::kLocalDisk, SeenAs::kFuse}) {
    PowerCutMount mount(seenAs);
    Books(mount.dir());
    mount.Command("mark");
    ASSERT_TRUE(GenerateWithBookInfo(mount));
    const long flushes = std::stol(mount.Command("flushes"));
    if (seenAs == SeenAs::kLocalDisk) {
      EXPECT_EQ(flushes, 2 + 2);
    } else {
      EXPECT_EQ(flushes, 50 + 1 + 2) << "50 files, one sync, the catalog";
    }
  }
}

// On a file system that ignores case (FAT, exFAT, NTFS) an update of a
// book's BOOKINFO.DAT keeps that spelling, on either path.
TEST(CaseInsensitiveFileSystem, AReplaceKeepsTheSpellingOfTheEntryItReplaces) {
  if (const auto reason = WhyNoFuse()) GTEST_SKIP() << *reason;
  for (const SeenAs seenAs : {SeenAs::kFuse, SeenAs::kLocalDisk}) {
    PowerCutMount mount(seenAs);
    mount.Command("ignore-case");
    mount.dir().Pages("books/书", 2);
    mount.dir().Write("books/书/BOOKINFO.DAT",
                      Gbk("[General Information]\r\n书名=旧名\r\n作者=某人\r\n页数=1\r\n"));
    ASSERT_TRUE(GenerateWithBookInfo(mount));
    const Tree tree = Snapshot(mount);
    EXPECT_FALSE(tree.contains("/books/书/bookinfo.dat"));
    ASSERT_TRUE(tree.contains("/books/书/BOOKINFO.DAT"));
    EXPECT_EQ(tree.at("/books/书/BOOKINFO.DAT"),
              Gbk("[General Information]\r\n书名=书\r\n作者=某人\r\n页数=2\r\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, PowerCutSweepTest, testing::ValuesIn(SweepParts()),
                         [](const auto& testCase) {
                           const SweepPart& sweep = testCase.param;
                           if (sweep.scenario.parts == 1) return sweep.scenario.name;
                           return sweep.scenario.name + "_part" + std::to_string(sweep.part) +
                                  "of" + std::to_string(sweep.scenario.parts);
                         });

// A share that died (after a cut every request fails with EIO, as on a
// dead disk or a lost share), linked into a local collection, ends generate
// with the error naming the folder it is listed in, and the catalog keeps
// its bytes: one of the local books alone would drop the others and their
// edits. (Only changes count towards a cut, so it comes before the walk; one
// in the middle of the walk is the scan's own test, through the fault seam.)
TEST(PowerCutScan, ADeadShareEndsGenerateBeforeTheCatalog) {
  if (const auto reason = WhyNoFuse()) GTEST_SKIP() << *reason;
  PowerCutMount mount;
  Books(mount.dir());
  const TempDir local;
  local.Pages("books/A", 1);
  std::filesystem::create_directory_symlink(mount.dir() / "books", local / "books/share");
  local.Write("bkList.dat", "old catalog\r\n");
  mount.Command("cut");
  const ProgramRun run = mount.Run(
      {SHELVIX_CLI, "generate", "--quiet", "--output", local / "bkList.dat", local / "books"});
  EXPECT_EQ(run.exitStatus, 2) << run.output;
  EXPECT_EQ(run.output, "Cannot read folder \"" + local / "books" + "\". " +
                            platform::SystemErrorText(EIO) + ".\n");
  EXPECT_EQ(test::ReadBytes(local / "bkList.dat"), "old catalog\r\n");
}

}  // namespace
}  // namespace shelvix::powercut
