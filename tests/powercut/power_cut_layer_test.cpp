// The power-cut layer loses exactly what no call made durable: the sweep's
// verdicts are only as good as this. Each case starts from a durable tree
// with the file "f" holding "old", makes its calls, cuts, and checks the
// files in both states a disk can come back in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "power_cut_mount.h"

namespace shelvix::powercut {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::optional<std::string>>;

// The calls of a case, each asserting that it succeeded.
class Calls {
 public:
  explicit Calls(const PowerCutMount& mount) : mount_(mount) {}

  int Open(const std::string& name, int flags) const {
    const int fd = ::open(Path(name).c_str(), flags | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << name << ": " << std::strerror(errno);
    return fd;
  }
  void Write(int fd, const std::string& bytes) const {
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Flush(int fd) const { EXPECT_EQ(::fsync(fd), 0) << std::strerror(errno); }
  void Close(int fd) const { EXPECT_EQ(::close(fd), 0); }
  // A new file with the bytes, closed unflushed.
  void NewFile(const std::string& name, const std::string& bytes) const {
    const int fd = Open(name, O_WRONLY | O_CREAT | O_EXCL);
    Write(fd, bytes);
    Close(fd);
  }
  void FlushFile(const std::string& name) const {
    const int fd = Open(name, O_RDONLY);
    Flush(fd);
    Close(fd);
  }
  void FlushFolder(const std::string& name) const {
    const int fd = Open(name, O_RDONLY | O_DIRECTORY);
    Flush(fd);
    Close(fd);
  }
  void Rename(const std::string& from, const std::string& to) const {
    EXPECT_EQ(::rename(Path(from).c_str(), Path(to).c_str()), 0) << std::strerror(errno);
  }
  void Run(const std::vector<std::string>& arguments) const {
    EXPECT_EQ(mount_.Run(arguments).exitStatus, 0) << arguments[0];
  }
  std::string Path(const std::string& name) const { return mount_.dir() / name; }

 private:
  const PowerCutMount& mount_;
};

struct LayerCase {
  std::string name;
  std::function<void(const Calls&)> calls;
  // The files after the cut, in each state; no value: absent.
  Files promised;
  Files namesAhead;
};

void PrintTo(const LayerCase& layerCase, std::ostream* out) { *out << layerCase.name; }

void ReplaceUnflushed(const Calls& calls) {
  calls.NewFile(".t", "new");
  calls.Rename(".t", "f");
}

void ReplaceFlushed(const Calls& calls) {
  calls.NewFile(".t", "new");
  calls.FlushFile(".t");
  calls.Rename(".t", "f");
}

const LayerCase kCases[] = {
    {"RenamedUnflushed", ReplaceUnflushed, {{"f", "old"}, {".t", std::nullopt}}, {{"f", ""}}},
    {"FlushedThenRenamed", ReplaceFlushed, {{"f", "old"}, {".t", std::nullopt}}, {{"f", "new"}}},
    {"FlushedRenamedAndFolderFlushed",
     [](const Calls& calls) {
       ReplaceFlushed(calls);
       calls.FlushFolder(".");
     },
     {{"f", "new"}, {".t", std::nullopt}},
     {{"f", "new"}}},
    {"FolderFlushedFileNot",
     [](const Calls& calls) {
       calls.NewFile("g", "g");
       calls.FlushFolder(".");
     },
     {{"g", ""}},
     {{"g", ""}}},
    {"FileInANewFolderFlushedWithItsFolder",
     [](const Calls& calls) {
       EXPECT_EQ(::mkdir(calls.Path("n").c_str(), 0755), 0);
       calls.NewFile("n/g", "g");
       calls.FlushFile("n/g");
       calls.FlushFolder("n");
     },
     {{"n/g", std::nullopt}},
     {{"n/g", "g"}}},
    {"RemovedUnflushed",
     [](const Calls& calls) { EXPECT_EQ(::unlink(calls.Path("f").c_str()), 0); },
     {{"f", "old"}},
     {{"f", std::nullopt}}},
    {"RemovedAndFolderFlushed",
     [](const Calls& calls) {
       EXPECT_EQ(::unlink(calls.Path("f").c_str()), 0);
       calls.FlushFolder(".");
     },
     {{"f", std::nullopt}},
     {{"f", std::nullopt}}},
    {"OverwrittenUnflushed",
     [](const Calls& calls) {
       const int fd = calls.Open("f", O_WRONLY | O_TRUNC);
       calls.Write(fd, "new");
       calls.Close(fd);
     },
     {{"f", "old"}},
     {{"f", "old"}}},
    {"OverwrittenWithFdatasync",
     [](const Calls& calls) {
       const int fd = calls.Open("f", O_WRONLY);
       calls.Write(fd, "NEW");
       EXPECT_EQ(::fdatasync(fd), 0);
       calls.Close(fd);
     },
     {{"f", "NEW"}},
     {{"f", "NEW"}}},
    {"OverwrittenOpenedWithOSync",
     [](const Calls& calls) {
       const int fd = calls.Open("f", O_WRONLY | O_TRUNC | O_SYNC);
       calls.Write(fd, "new");
       calls.Close(fd);
     },
     {{"f", "new"}},
     {{"f", "new"}}},
    // The forwarder gives the two calls that FUSE never passes on their
    // meaning: sync -f calls syncfs, sync alone calls sync.
    {"SyncfsOfTheLayer",
     [](const Calls& calls) {
       ReplaceUnflushed(calls);
       calls.Run({"/usr/bin/sync", "-f", calls.Path("f")});
     },
     {{"f", "new"}, {".t", std::nullopt}},
     {{"f", "new"}}},
    {"SyncOfAll",
     [](const Calls& calls) {
       ReplaceUnflushed(calls);
       calls.Run({"/usr/bin/sync"});
     },
     {{"f", "new"}, {".t", std::nullopt}},
     {{"f", "new"}}},
};

Files Read(const PowerCutMount& mount, const Files& expected) {
  Files found;
  for (const auto& [name, bytes] : expected) {
    const std::string path = mount.dir() / name;
    found[name] = fs::exists(path) ? std::optional(test::ReadBytes(path)) : std::nullopt;
  }
  return found;
}

class PowerCutLayerTest : public testing::TestWithParam<LayerCase> {
 protected:
  void SetUp() override {
    if (const auto reason = WhyNoFuse()) GTEST_SKIP() << *reason;
    mount_.emplace();
    mount_->dir().Write("f", "old");
    mount_->Command("mark");
  }

  std::optional<PowerCutMount> mount_;
};

TEST_P(PowerCutLayerTest, KeepsWhatWasMadeDurable) {
  const LayerCase& layerCase = GetParam();
  layerCase.calls(Calls(*mount_));
  mount_->Command("cut");
  mount_->Command("power-on promised");
  EXPECT_EQ(Read(*mount_, layerCase.promised), layerCase.promised) << "promised";
  mount_->Command("power-on names-ahead");
  EXPECT_EQ(Read(*mount_, layerCase.namesAhead), layerCase.namesAhead) << "names ahead";
}

INSTANTIATE_TEST_SUITE_P(Calls, PowerCutLayerTest, testing::ValuesIn(kCases),
                         [](const auto& testCase) { return testCase.param.name; });

// Counting: the cut comes right after the Nth operation, later calls fail
// as on a dead disk, the answer to power-on names what was lost, and a
// reset brings back the marked tree.
TEST_F(PowerCutLayerTest, CutsAfterTheNthOperationAndReportsTheLoss) {
  mount_->Command("cut-after 2");
  const Calls calls(*mount_);
  const int fd = calls.Open(".t", O_WRONLY | O_CREAT | O_EXCL);  // 1
  calls.Write(fd, "new");                                        // 2
  EXPECT_EQ(::fsync(fd), -1);
  EXPECT_EQ(errno, EIO);
  ::close(fd);
  EXPECT_EQ(::rename(calls.Path(".t").c_str(), calls.Path("f").c_str()), -1);
  const PowerCutMount::Count count = mount_->Counted();
  EXPECT_EQ(count.operations, 2);
  EXPECT_TRUE(count.cut);

  EXPECT_EQ(mount_->Command("power-on promised"), "gone /.t\n");
  EXPECT_EQ(mount_->Command("power-on names-ahead"), "stale /.t: 0 of 3 bytes\n");
  EXPECT_EQ(test::ReadBytes(calls.Path("f")), "old");

  calls.NewFile("g", "g");
  mount_->Command("reset");
  EXPECT_FALSE(fs::exists(calls.Path("g")));
  EXPECT_FALSE(fs::exists(calls.Path(".t")));
  EXPECT_EQ(test::ReadBytes(calls.Path("f")), "old");
}

}  // namespace
}  // namespace shelvix::powercut
