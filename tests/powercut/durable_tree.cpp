/*
 * Models a file system in memory where each node holds a live and a durable copy of both its bytes
 * and its directory entries. Path operations and writes change the live copies, and the sync calls
 * copy live to durable, one node at a time or for all. AfterCut builds the tree a power cut would
 * leave, and Flatten turns a tree into a path map that can be serialized, parsed back and
 * compared. Nodes refer to each other by id through nodes_, and removing a name leaves its node
 * there. Failing path operations return a negative errno value.
 */
#include "durable_tree.h"

#include <linux/fs.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>
#include <sstream>
#include <vector>

namespace shelvix::powercut {
namespace {

// Empty parts are dropped, so "/a//b/" gives a and b, and "" gives nothing, which Resolve takes as
// the root.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/')) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

DurableTree::DurableTree() {
  Node& root = nodes_[kRoot];
  root.directory = true;
  root.mode = S_IFDIR | 0755;
  Touch(root);
}

void DurableTree::Touch(Node& node) { ::clock_gettime(CLOCK_REALTIME, &node.modified); }

Node* DurableTree::Find(NodeId id) {
  const auto found = nodes_.find(id);
  return found == nodes_.end() ? nullptr : &found->second;
}

std::map<std::string, NodeId>::const_iterator DurableTree::FindEntry(
    const Node& folder, const std::string& name) const {
  // An exact match wins even when case is ignored; otherwise the first match in key order is
  // taken.
  const auto exact = folder.entries.find(name);
  if (exact != folder.entries.end() || !ignoreCase_) return exact;
  return std::find_if(folder.entries.begin(), folder.entries.end(),
                      [&](const auto& entry) { return SameIgnoringAsciiCase(entry.first, name); });
}

// On failure id is left at the last node reached, so callers must check the result first.
int DurableTree::Resolve(const std::string& path, NodeId& id) const {
  id = kRoot;
  for (const std::string& part : Components(path)) {
    const Node& node = nodes_.at(id);
    if (!node.directory) return -ENOTDIR;
    const auto entry = FindEntry(node, part);
    if (entry == node.entries.end()) return -ENOENT;
    id = entry->second;
  }
  return 0;
}

// "/a/b" splits into parent "/a" and name "b", and "/a" into the root and "a". A path ending in a
// slash is refused, so the root itself cannot be made, removed or renamed.
int DurableTree::ResolveParent(const std::string& path, NodeId& parent, std::string& name) const {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return -EINVAL;
  name = path.substr(slash + 1);
  if (const int error = Resolve(path.substr(0, slash), parent)) return error;
  return nodes_.at(parent).directory ? 0 : -ENOTDIR;
}

int DurableTree::Make(const std::string& path, mode_t mode, bool directory, NodeId& id) {
  NodeId parent;
  std::string name;
  if (const int error = ResolveParent(path, parent, name)) return error;
  Node& folder = nodes_.at(parent);
  if (FindEntry(folder, name) != folder.entries.end()) return -EEXIST;
  id = nextId_++;
  // folder is used again after this insertion, so nodes_ must be a container whose references
  // survive inserts.
  Node& node = nodes_[id];
  node.directory = directory;
  // The type bits come from the directory argument alone: 0100644 with directory set becomes
  // 040644.
  node.mode = (mode & 07777) | (directory ? S_IFDIR : S_IFREG);
  Touch(node);
  folder.entries[name] = id;
  Touch(folder);
  return 0;
}

int DurableTree::Remove(const std::string& path, bool directory) {
  NodeId parent;
  std::string name;
  if (const int error = ResolveParent(path, parent, name)) return error;
  Node& folder = nodes_.at(parent);
  const auto entry = FindEntry(folder, name);
  if (entry == folder.entries.end()) return -ENOENT;
  const Node& node = nodes_.at(entry->second);
  if (directory && !node.directory) return -ENOTDIR;
  if (!directory && node.directory) return -EISDIR;
  if (directory && !node.entries.empty()) return -ENOTEMPTY;
  // The node stays: an open handle or a durable entry may still name it.
  folder.entries.erase(entry);
  Touch(folder);
  return 0;
}

int DurableTree::Rename(const std::string& from, const std::string& to, unsigned flags) {
  if ((flags & ~RENAME_NOREPLACE) != 0) return -EINVAL;
  NodeId fromParent, toParent;
  std::string fromName, toName;
  if (const int error = ResolveParent(from, fromParent, fromName)) return error;
  if (const int error = ResolveParent(to, toParent, toName)) return error;
  const auto source = FindEntry(nodes_.at(fromParent), fromName);
  if (source == nodes_.at(fromParent).entries.end()) return -ENOENT;
  // Takes the stored spelling, which may differ from the caller's when case is ignored. The name
  // and id are copied because erasing the target below may invalidate source.
  fromName = source->first;
  const NodeId moving = source->second;
  const bool movingFolder = nodes_.at(moving).directory;
  if (movingFolder && to.starts_with(from + "/")) return -EINVAL;
  Node& target = nodes_.at(toParent);
  if (const auto existing = FindEntry(target, toName); existing != target.entries.end()) {
    // This test comes first, so renaming a path to itself with the flag gives -EEXIST, and without
    // it succeeds untouched.
    if (flags & RENAME_NOREPLACE) return -EEXIST;
    if (existing->second == moving && existing->first == toName) return 0;
    const Node& replaced = nodes_.at(existing->second);
    if (movingFolder && !replaced.directory) return -ENOTDIR;
    if (!movingFolder && replaced.directory) return -EISDIR;
    if (replaced.directory && !replaced.entries.empty()) return -ENOTEMPTY;
    // The replaced entry goes, spelling and all.
    target.entries.erase(existing);
  }
  // When only the case of a file's name changes, the erase above has already taken this entry and
  // this one finds nothing.
  nodes_.at(fromParent).entries.erase(fromName);
  target.entries[toName] = moving;
  Touch(nodes_.at(fromParent));
  Touch(target);
  return 0;
}

void DurableTree::Write(NodeId file, std::size_t offset, std::string_view bytes) {
  Node& node = nodes_.at(file);
  // A gap is filled with zeros: 2 bytes written at offset 5 of a 3-byte file give 7 bytes, with
  // zeros at 3 and 4.
  if (node.data.size() < offset + bytes.size()) node.data.resize(offset + bytes.size());
  node.data.replace(offset, bytes.size(), bytes);
  Touch(node);
}

void DurableTree::Resize(NodeId file, std::size_t size) {
  Node& node = nodes_.at(file);
  node.data.resize(size);
  Touch(node);
}

// Covers the bytes only. For a new file's name to last, its parent folder needs SyncEntries too.
void DurableTree::SyncData(NodeId file) {
  Node& node = nodes_.at(file);
  node.durableData = node.data;
}

// A move between folders needs both synced: with only the target synced the durable entries name
// the node twice, with only the source synced, not at all.
void DurableTree::SyncEntries(NodeId folder) {
  Node& node = nodes_.at(folder);
  node.durableEntries = node.entries;
}

void DurableTree::SyncAll() {
  for (auto& [id, node] : nodes_) {
    node.durableData = node.data;
    node.durableEntries = node.entries;
  }
}

// Bytes always come from the durable copy, while any state but kPromised keeps the live entries.
// There, a new file with 10 unsynced bytes appears, but empty.
DurableTree DurableTree::AfterCut(CrashState state) const {
  DurableTree disk;
  // The constructor's root has to go, or the contains check below would skip the root and copy
  // nothing.
  disk.nodes_.clear();
  disk.nextId_ = nextId_;
  disk.ignoreCase_ = ignoreCase_;
  std::vector<NodeId> pending{kRoot};
  while (!pending.empty()) {
    const NodeId id = pending.back();
    pending.pop_back();
    if (disk.nodes_.contains(id)) continue;
    // Durable entries can name removed nodes, so this lookup relies on nodes never being erased
    // from nodes_.
    const Node& node = nodes_.at(id);
    Node& kept = disk.nodes_[id];
    kept.directory = node.directory;
    kept.mode = node.mode;
    kept.modified = node.modified;
    kept.data = kept.durableData = node.durableData;
    kept.entries = kept.durableEntries =
        state == CrashState::kPromised ? node.durableEntries : node.entries;
    for (const auto& [name, child] : kept.entries) pending.push_back(child);
  }
  return disk;
}

FlatTree DurableTree::Flatten() const {
  FlatTree flat;
  // Durable entries of folders renamed apart can name one folder twice, or
  // a folder inside itself: each is listed where it is first met.
  std::set<NodeId> seen;
  std::vector<std::pair<std::string, NodeId>> pending{{"", kRoot}};
  while (!pending.empty()) {
    const auto [path, id] = pending.back();
    pending.pop_back();
    const Node& node = nodes_.at(id);
    if (!node.directory) {
      flat[path] = node.data;
      continue;
    }
    if (!seen.insert(id).second) continue;
    if (!path.empty()) flat[path] = std::nullopt;
    // The last name pushed is visited first, so a folder named by both "a" and "b" in the root is
    // listed as "/b" only.
    for (const auto& [name, child] : node.entries) pending.emplace_back(path + "/" + name, child);
  }
  return flat;
}

// The size in the header lets content hold newlines, as nothing separates it from the next record:
// "F 3 /a", newline, "abcD /b". Paths must not contain newlines.
std::string Serialize(const FlatTree& tree) {
  std::string text;
  for (const auto& [path, content] : tree) {
    if (content) {
      text += "F " + std::to_string(content->size()) + " " + path + "\n" + *content;
    } else {
      text += "D " + path + "\n";
    }
  }
  return text;
}

FlatTree ParseFlatTree(std::string_view text) {
  FlatTree tree;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view header = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (header.starts_with("D ")) {
      tree[std::string(header.substr(2))] = std::nullopt;
      continue;
    }
    // Only the first space after the size splits the header, so "F 3 /a b" gives size 3 and path
    // "/a b".
    const std::size_t space = header.find(' ', 2);
    const std::size_t size = std::stoul(std::string(header.substr(2, space - 2)));
    tree[std::string(header.substr(space + 1))] = std::string(text.substr(0, size));
    // Text cut short leaves fewer bytes than the size claims, and remove_prefix must not go past
    // the end.
    text.remove_prefix(std::min(size, text.size()));
  }
  return tree;
}

std::string DescribeLoss(const FlatTree& before, const FlatTree& after) {
  std::ostringstream loss;
  for (const auto& [path, content] : before) {
    const auto kept = after.find(path);
    if (kept == after.end()) {
      loss << "gone " << path << "\n";
    } else if (content && kept->second && *content != *kept->second) {
      // Contents are compared, not lengths, so a changed file of equal size reads "5 of 5 bytes".
      loss << "stale " << path << ": " << kept->second->size() << " of " << content->size()
           << " bytes\n";
    }
  }
  for (const auto& [path, content] : after) {
    // A path can come back when its removal was never synced in the parent folder.
    if (!before.contains(path)) loss << "back " << path << "\n";
  }
  return loss.str();
}

}  // namespace shelvix::powercut
