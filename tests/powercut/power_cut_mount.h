#pragma once
// The power-cut layer (power_cut_fs.cpp) mounted for one test, and the
// programs run on it.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "durable_tree.h"
#include "support/temp_dir.h"

namespace shelvix::powercut {

// Why the layer cannot be mounted here, or nothing.
std::optional<std::string> WhyNoFuse();

struct ProgramRun {
  int exitStatus;  // -1 when ended by a signal
  std::string output;
};

// What the programs run on the layer take it for (sync_forwarder.cpp).
enum class SeenAs {
  kFuse,                     // what it is: each file flushed before its rename
  kLocalDisk,                // a file system of the kernel that syncfs flushes whole
  kLocalDiskIgnoringSyncfs,  // the same, with a syncfs that does nothing
};

class PowerCutMount {
 public:
  // Mounts the layer on a new empty folder; throws when it does not come up.
  explicit PowerCutMount(SeenAs seenAs = SeenAs::kFuse);
  ~PowerCutMount();
  PowerCutMount(const PowerCutMount&) = delete;
  PowerCutMount& operator=(const PowerCutMount&) = delete;

  // The mount point, with TempDir's helpers for building trees in it.
  const test::TempDir& dir() const { return mountPoint_; }

  // Sends a command to the layer; its answer after the "ok" line. Throws
  // when the layer refuses it.
  std::string Command(const std::string& command) const;
  // Operations counted since the last reset or cut-after, and whether the
  // cut came.
  struct Count {
    long operations;
    bool cut;
  };
  Count Counted() const;
  // The tree the programs see, by paths from the mount point ("/a/b").
  FlatTree Tree() const;

  // Runs a program with the sync forwarder preloaded; output is standard
  // output and error together.
  ProgramRun Run(const std::vector<std::string>& arguments) const;

 private:
  test::TempDir scratch_;  // the programs' output, outside the layer
  test::TempDir mountPoint_;
  SeenAs seenAs_;
  pid_t layer_ = -1;
};

}  // namespace shelvix::powercut
