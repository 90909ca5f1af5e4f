#pragma once
// A file system tree held in memory twice over: as the programs see it, and
// as a disk would hold it after a power cut. Each change reaches the second
// view only when a call promises durability: fsync or fdatasync of a file
// makes its data durable (not the folder entry naming it), fsync of a folder
// makes its entries durable (not the data of the files they name), and a
// sync of the file system makes everything durable.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace shelvix::powercut {

using NodeId = std::uint64_t;

struct Node {
  bool directory = false;
  mode_t mode = 0;
  timespec modified{};
  // Files: the bytes the programs read, and the bytes on the disk.
  std::string data;
  std::string durableData;
  // Folders: name to node, as listed and as on the disk.
  std::map<std::string, NodeId> entries;
  std::map<std::string, NodeId> durableEntries;
};

// What a cut keeps beyond what was promised durable.
enum class CrashState {
  // Nothing: every folder as its last fsync left it, every file's data as
  // its last fsync left it.
  kPromised,
  // Every folder change made so far, in order, as a journal of metadata
  // commits it ahead of the data (XFS, ext4 with data=writeback); the data
  // of each file still only as its last fsync left it. A rename can so
  // install a file whose bytes never reached the disk.
  kNamesAhead,
};

// The tree as paths: a file's bytes, or no value for a folder.
using FlatTree = std::map<std::string, std::optional<std::string>>;

class DurableTree {
 public:
  // An empty root folder, durable.
  DurableTree();

  // Names that differ only in the case of ASCII letters name one entry from
  // now on, which keeps the spelling it was made with, as on FAT, exFAT and
  // NTFS; a rename onto it gives it the spelling of the rename.
  void IgnoreCase() { ignoreCase_ = true; }

  static constexpr NodeId kRoot = 1;

  // 0 or a negative errno, as FUSE answers.
  int Resolve(const std::string& path, NodeId& id) const;
  Node* Find(NodeId id);
  // A new empty file or folder at the path.
  int Make(const std::string& path, mode_t mode, bool directory, NodeId& id);
  int Remove(const std::string& path, bool directory);
  // RENAME_NOREPLACE in flags refuses an existing target.
  int Rename(const std::string& from, const std::string& to, unsigned flags);
  void Write(NodeId file, std::size_t offset, std::string_view bytes);
  void Resize(NodeId file, std::size_t size);

  void SyncData(NodeId file);
  void SyncEntries(NodeId folder);
  void SyncAll();

  // The tree a disk would give back after a cut now: in it what the
  // programs see is what the disk holds.
  DurableTree AfterCut(CrashState state) const;

  FlatTree Flatten() const;

 private:
  int ResolveParent(const std::string& path, NodeId& parent, std::string& name) const;
  // The entry of `folder` that `name` names, as spelled there; entries.end()
  // when none does.
  std::map<std::string, NodeId>::const_iterator FindEntry(const Node& folder,
                                                          const std::string& name) const;
  void Touch(Node& node);

  std::map<NodeId, Node> nodes_;
  NodeId nextId_ = kRoot + 1;
  bool ignoreCase_ = false;
};

// The tree as text, for the control file's answer: per path a line "D PATH"
// for a folder, or "F SIZE PATH" and then the file's bytes.
std::string Serialize(const FlatTree& tree);
FlatTree ParseFlatTree(std::string_view text);

// What a cut took: one line a path, "gone PATH" for a name that the disk
// lost, "back PATH" for a removed or renamed one that it kept, "stale PATH:
// N of M bytes" for a file whose bytes differ.
std::string DescribeLoss(const FlatTree& before, const FlatTree& after);

}  // namespace shelvix::powercut
