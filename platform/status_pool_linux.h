#pragma once
// Status calls of many entries of one open folder, made side by side by
// threads the whole process shares: on a FUSE mount or a share each call
// waits for a daemon or a server, so that a book of a hundred pages made one
// after another waits a hundred round trips.

#include <sys/stat.h>

#include <span>

namespace shelvix::platform {

struct StatusCall {
  const char* name = nullptr;  // of an entry of the folder
  int error = 0;               // the errno of a call that failed; 0 when `status` holds
  struct stat status {};
};

// Makes the status call of `call` (links followed) on the folder open as
// `folder`, on the calling thread.
void MakeStatusCall(int folder, StatusCall& call);

// Makes the status call of each of `calls` (links followed) on the folder
// open as `folder`, the calling thread among those that make them, and
// returns once all are made.
void MakeStatusCalls(int folder, std::span<StatusCall> calls);

// Test-only: lists folders on a local file system too with their status
// calls made side by side, as folders on FUSE mounts and shares are, so
// that a test can compare both on a tree of its own.
void MakeStatusCallsSideBySideEverywhere(bool on);
bool StatusCallsSideBySideEverywhere();

}  // namespace shelvix::platform
