#pragma once
// A seam in the file operations that replace, read and list files, so that a test
// can make any one of them fail and check that nothing was lost. Unarmed, a
// check costs one relaxed atomic load.
//
// Error codes are the platform's own: errno values on POSIX, Win32 error
// codes on Windows.

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shelvix::platform {

enum class FileOperation {
  kOpenForReading,
  kRead,
  kCreate,  // the temporary file, or the file itself when written in place
  kWrite,
  kFlush,
  kClose,
  kCopyPermissions,  // mode and owner of the old file onto the new one
  kRename,
  kListFolder,       // opening a directory to list its entries
  kFlushFileSystem,  // a save batch's flush of a whole file system, named by a folder on it
  kRemove,           // of one file
};

std::string_view FileOperationName(FileOperation operation);

struct FaultPlan {
  // Every kind but kListFolder counts when empty: a folder that may not be
  // read is left out rather than failed, so a sweep over every operation
  // would end some runs well with books missing. Folder listings are logged
  // only while a plan names them.
  std::optional<FileOperation> kind = std::nullopt;
  int nth = 1;  // the first operation to fail, from 1
  int error = 0;
  bool persistent = false;  // also fail every later operation of the kind
  bool shortWrite = false;  // a failing write stores half its bytes instead
  bool crash = false;       // end the process at once instead of failing
  // When not empty, only operations on this path count: with folders read
  // in parallel, the order of the others varies.
  std::string path{};
};

struct FileOperationRecord {
  FileOperation kind;
  std::string path;
  bool injected = false;
};

// Test-only: arms a plan and starts a fresh log of the operations seen.
void ArmFault(const FaultPlan& plan);
// Arms several plans at once, each counting the operations of its own kind;
// where two would fail the same operation, the first one listed does.
void ArmFaults(std::vector<FaultPlan> plans);
void DisarmFault();
// The operations seen since ArmFault, in order, the failed ones marked.
std::vector<FileOperationRecord> FileOperationLog();

namespace fault_detail {

extern std::atomic<bool> armed;

struct Injection {
  int error = 0;            // 0: let the operation run
  bool shortWrite = false;  // store half the bytes and report success
};

Injection Inject(FileOperation operation, std::string_view path);

}  // namespace fault_detail

// What the platform code calls before each operation.
inline fault_detail::Injection CheckFault(FileOperation operation, std::string_view path) {
  if (!fault_detail::armed.load(std::memory_order_relaxed)) return {};
  return fault_detail::Inject(operation, path);
}

}  // namespace shelvix::platform
