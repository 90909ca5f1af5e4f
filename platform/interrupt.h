#pragma once
// Ctrl+C at a console, turned into a request that a long command answers at
// a safe point, so that it can stop cleanly and tell what it did.

namespace shelvix::platform {

// While one exists, the first Ctrl+C (on POSIX: SIGINT) only sets the
// request; a second ends the program as usual, for a command that does not
// answer. One at a time.
class InterruptCatcher {
 public:
  InterruptCatcher();
  // Ctrl+C ends the program again.
  ~InterruptCatcher();
  InterruptCatcher(const InterruptCatcher&) = delete;
  InterruptCatcher& operator=(const InterruptCatcher&) = delete;

  bool Requested() const;
};

}  // namespace shelvix::platform
