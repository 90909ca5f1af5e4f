// POSIX: SIGINT, caught once with sigaction; the handler only sets a
// lock-free flag, as a signal handler may.

#include <signal.h>

#include <atomic>

#include "platform/interrupt.h"

namespace shelvix::platform {
namespace {

std::atomic<bool> requested{false};
struct sigaction previous;

void Caught(int) { requested.store(true); }

}  // namespace

InterruptCatcher::InterruptCatcher() {
  requested = false;
  struct sigaction action {};
  action.sa_handler = Caught;
  sigemptyset(&action.sa_mask);
  // The handler is dropped as it runs: the second signal ends the program.
  action.sa_flags = SA_RESETHAND;
  ::sigaction(SIGINT, &action, &previous);
}

InterruptCatcher::~InterruptCatcher() { ::sigaction(SIGINT, &previous, nullptr); }

bool InterruptCatcher::Requested() const { return requested.load(); }

}  // namespace shelvix::platform
