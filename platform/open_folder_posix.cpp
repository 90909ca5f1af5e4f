// POSIX: xdg-open started as a child of its own, reaped by a thread that
// waits for it, so that no zombie is left.

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/open_folder.h"

extern char** environ;

namespace shelvix::platform {

bool OpenFolderInFileManager(const std::string& path) {
  std::string program = "xdg-open";
  std::string argument = path;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([child] {
    int status = 0;
    ::waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace shelvix::platform
