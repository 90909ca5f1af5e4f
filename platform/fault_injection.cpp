/*
 * Decides, while faults are armed, whether a file operation runs, fails or is cut short, and logs
 * what it saw. Arming replaces the plans and empties the log; Inject then checks an operation
 * against the plans in list order. One mutex guards plans, counters and log across threads, and
 * the atomic flag only spares unarmed callers that lock.
 */
#include "platform/fault_injection.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace shelvix::platform {
namespace {

struct ArmedPlan {
  FaultPlan plan;
  int matching = 0;  // operations of the plan's kind seen so far
};

struct FaultState {
  std::mutex mutex;
  std::vector<ArmedPlan> plans;
  std::vector<FileOperationRecord> log;
};

FaultState& State() {
  static FaultState state;
  return state;
}

}  // namespace

namespace fault_detail {

std::atomic<bool> armed{false};

Injection Inject(FileOperation operation, std::string_view path) {
  FaultState& state = State();
  std::lock_guard lock(state.mutex);
  // A folder listing is seen, and logged, only by a plan that names it.
  if (operation == FileOperation::kListFolder &&
      std::none_of(state.plans.begin(), state.plans.end(), [](const ArmedPlan& entry) {
        return entry.plan.kind == FileOperation::kListFolder;
      })) {
    return {};
  }
  FileOperationRecord record{operation, std::string(path)};
  Injection injection;
  for (ArmedPlan& entry : state.plans) {
    const FaultPlan& plan = entry.plan;
    // A plan with a kind takes just that kind; one without takes everything except folder
    // listings.
    if (plan.kind ? *plan.kind != operation : operation == FileOperation::kListFolder) continue;
    if (!plan.path.empty() && plan.path != path) continue;
    // Counted before the test for an earlier injection, so a plan keeps its count even when
    // another plan has already failed this operation. With nth 2, the second match fails; if
    // persistent, the third and later ones do too.
    const int seen = ++entry.matching;
    if (record.injected || (seen != plan.nth && !(plan.persistent && seen > plan.nth))) continue;
    // The process dies as a killed one would: no destructors, no flushing.
    if (plan.crash) std::_Exit(137);
    record.injected = true;
    if (plan.shortWrite && operation == FileOperation::kWrite) {
      injection.shortWrite = true;
    } else {
      // Also reached by a shortWrite plan when the operation is no write, which then reports the
      // plan's error.
      injection.error = plan.error;
    }
  }
  state.log.push_back(std::move(record));
  return injection;
}

}  // namespace fault_detail

std::string_view FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenForReading:
      return "open for reading";
    case FileOperation::kRead:
      return "read";
    case FileOperation::kCreate:
      return "create";
    case FileOperation::kWrite:
      return "write";
    case FileOperation::kFlush:
      return "flush";
    case FileOperation::kClose:
      return "close";
    case FileOperation::kCopyPermissions:
      return "copy permissions";
    case FileOperation::kRename:
      return "rename";
    case FileOperation::kListFolder:
      return "list folder";
    case FileOperation::kFlushFileSystem:
      return "flush of the file system";
    case FileOperation::kRemove:
      return "remove";
  }
  return "?";
}

void ArmFault(const FaultPlan& plan) { ArmFaults({plan}); }

void ArmFaults(std::vector<FaultPlan> plans) {
  FaultState& state = State();
  std::lock_guard lock(state.mutex);
  state.plans.clear();
  for (FaultPlan& plan : plans) state.plans.push_back({std::move(plan)});
  state.log.clear();
  // Set last and under the lock: a thread that sees the flag must take the mutex in Inject and so
  // finds the new plans complete.
  fault_detail::armed.store(true);
}

// Plans and log stay in place, so the log can still be read after disarming.
void DisarmFault() { fault_detail::armed.store(false); }

std::vector<FileOperationRecord> FileOperationLog() {
  FaultState& state = State();
  std::lock_guard lock(state.mutex);
  return state.log;
}

}  // namespace shelvix::platform
