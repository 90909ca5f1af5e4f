// Ctrl+C caught for a long command, and given back afterwards.

#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>
#ifndef _WIN32
#include <signal.h>
#endif

namespace shelvix::platform {
namespace {

#ifdef _WIN32
TEST(InterruptCatcher, TheFirstSignalIsARequestAndTheFormerHandlingComesBack) {
  // Ctrl+C reaches the processes of a console, and under Wine the tests have
  // none (GenerateConsoleCtrlEvent fails there).
  GTEST_SKIP() << "needs a console to send Ctrl+C to";
}
#else
void Ignored(int) {}

TEST(InterruptCatcher, TheFirstSignalIsARequestAndTheFormerHandlingComesBack) {
  struct sigaction before {};
  before.sa_handler = Ignored;
  sigemptyset(&before.sa_mask);
  struct sigaction saved {};
  ::sigaction(SIGINT, &before, &saved);
  {
    const InterruptCatcher catcher;
    EXPECT_FALSE(catcher.Requested());
    std::raise(SIGINT);  // the process lives on
    EXPECT_TRUE(catcher.Requested());
    // The second one would end the program.
    struct sigaction now {};
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, Ignored);
  // A new catcher starts without a request.
  EXPECT_FALSE(InterruptCatcher().Requested());
  ::sigaction(SIGINT, &saved, nullptr);
}
#endif

}  // namespace
}  // namespace shelvix::platform
