#include "platform/fault_injection.h"

#include <cstdlib>
#include <mutex>

namespace shelvix::platform {
namespace {

struct FaultState {
  std::mutex mutex;
  FaultPlan plan;
  int matching = 0;  // operations of the plan's kind seen so far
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
  FileOperationRecord record{operation, std::string(path)};
  Injection injection;
  if (!state.plan.kind || *state.plan.kind == operation) {
    const int seen = ++state.matching;
    if (seen == state.plan.nth || (state.plan.persistent && seen > state.plan.nth)) {
      // The process dies as a killed one would: no destructors, no flushing.
      if (state.plan.crash) std::_Exit(137);
      record.injected = true;
      if (state.plan.shortWrite && operation == FileOperation::kWrite) {
        injection.shortWrite = true;
      } else {
        injection.error = state.plan.error;
      }
    }
  }
  state.log.push_back(std::move(record));
  return injection;
}

}  // namespace fault_detail

std::string_view FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpenForReading: return "open for reading";
    case FileOperation::kRead: return "read";
    case FileOperation::kCreate: return "create";
    case FileOperation::kWrite: return "write";
    case FileOperation::kFlush: return "flush";
    case FileOperation::kClose: return "close";
    case FileOperation::kCopyPermissions: return "copy permissions";
    case FileOperation::kRename: return "rename";
  }
  return "?";
}

void ArmFault(const FaultPlan& plan) {
  FaultState& state = State();
  std::lock_guard lock(state.mutex);
  state.plan = plan;
  state.matching = 0;
  state.log.clear();
  fault_detail::armed.store(true);
}

void DisarmFault() { fault_detail::armed.store(false); }

std::vector<FileOperationRecord> FileOperationLog() {
  FaultState& state = State();
  std::lock_guard lock(state.mutex);
  return state.log;
}

}  // namespace shelvix::platform
