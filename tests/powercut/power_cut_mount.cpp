/*
 * Runs the power-cut file system as a child process for as long as a PowerCutMount lives, and
 * drives it from a test. The constructor returns only once the mount answers as FUSE, so later
 * calls find the layer and not the bare folder beneath it. Counted and Tree send their request
 * through Command, which writes to the control file and reads the answer back. Run starts a
 * program with the sync forwarder preloaded and pointed at that same control file.
 */
#include "power_cut_mount.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace shelvix::powercut {
namespace {

constexpr long kFuseSuperMagic = 0x65735546;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The folder exists before the mount, so statfs succeeds on it either way; only the file system
// type tells that the layer has taken over.
bool Mounted(const std::string& mountPoint) {
  struct statfs fs;
  return ::statfs(mountPoint.c_str(), &fs) == 0 && fs.f_type == kFuseSuperMagic;
}

}  // namespace

std::optional<std::string> WhyNoFuse() {
  const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fd < 0) return "no usable /dev/fuse here: " + std::string(std::strerror(errno));
  ::close(fd);
  if (!OnPath("fusermount3")) return "fusermount3 is not installed (Debian package fuse3)";
  return std::nullopt;
}

PowerCutMount::PowerCutMount(SeenAs seenAs) : seenAs_(seenAs) {
  // Taken before the fork, so that the child can tell whether this process is still its parent.
  const pid_t parent = ::getpid();
  layer_ = ::fork();
  if (layer_ < 0) throw std::runtime_error("cannot start the power-cut layer");
  if (layer_ == 0) {
    // The layer ends with the test, even one that crashed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that dies after prctl. One that died earlier has
    // already been replaced as parent, which shows here.
    if (::getppid() != parent) ::_exit(1);
    ::execl(SHELVIX_POWERCUT_FS, SHELVIX_POWERCUT_FS, mountPoint_.path().c_str(), nullptr);
    ::_exit(127);
  }
  // Gives up early if the child has exited, else after 1000 sleeps of 10 ms, about 10 seconds.
  for (int waited = 0; !Mounted(mountPoint_.path()); ++waited) {
    int status;
    if (::waitpid(layer_, &status, WNOHANG) == layer_ || waited == 1000) {
      ::kill(layer_, SIGTERM);
      ::waitpid(layer_, nullptr, 0);
      layer_ = -1;
      throw std::runtime_error("the power-cut layer did not mount on " + mountPoint_.path());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

PowerCutMount::~PowerCutMount() {
  if (layer_ < 0) return;
  // The layer unmounts itself on SIGTERM.
  ::kill(layer_, SIGTERM);
  ::waitpid(layer_, nullptr, 0);
}

std::string PowerCutMount::Command(const std::string& command) const {
  const std::string control = mountPoint_ / ".powercut";
  const int fd = ::open(control.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + control);
  std::string answer;
  // One write carries the whole command, as the layer runs each write as a command of its own. The
  // answer belongs to the open handle, so it is read through the same descriptor.
  const bool sent =
      ::pwrite(fd, command.data(), command.size(), 0) == static_cast<ssize_t>(command.size());
  char buffer[65536];
  for (ssize_t n;
       sent && (n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(answer.size()))) > 0;) {
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A failed write leaves the answer empty, so it ends here too.
  if (!answer.starts_with("ok\n")) {
    throw std::runtime_error("the power-cut layer refused \"" + command + "\": " + answer);
  }
  return answer.substr(3);
}

// An answer of "2 off" gives operations 2 and cut true.
PowerCutMount::Count PowerCutMount::Counted() const {
  std::istringstream answer(Command("count"));
  Count count{};
  std::string power;
  answer >> count.operations >> power;
  count.cut = power == "off";
  return count;
}

FlatTree PowerCutMount::Tree() const { return ParseFlatTree(Command("tree")); }

ProgramRun PowerCutMount::Run(const std::vector<std::string>& arguments) const {
  const std::string output = scratch_ / "output";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in order, so stderr joins the output file that descriptor 1 already refers
  // to.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> environment = {
      "LD_PRELOAD=" SHELVIX_SYNC_FORWARDER,
      "SHELVIX_POWERCUT_CONTROL=" + (mountPoint_ / ".powercut")};
  if (seenAs_ == SeenAs::kLocalDisk)
    environment.emplace_back("SHELVIX_POWERCUT_SEEN_AS=local-disk");
  if (seenAs_ == SeenAs::kLocalDiskIgnoringSyncfs) {
    environment.emplace_back("SHELVIX_POWERCUT_SEEN_AS=local-disk-ignoring-syncfs");
  }
  // Inherited copies of these variables are dropped, so the values set above are the ones the
  // program sees.
  for (char** variable = environ; *variable; ++variable) {
    const std::string_view entry(*variable);
    if (!entry.starts_with("LD_PRELOAD=") && !entry.starts_with("SHELVIX_POWERCUT_")) {
      environment.emplace_back(entry);
    }
  }
  // These pointers reach into the strings of arguments and environment, so both must stay
  // unchanged until the spawn.
  std::vector<char*> argv, envp;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t child;
  // posix_spawn does not search PATH, so the first argument must be a path such as /usr/bin/sync.
  const int error = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot run " + arguments[0]);
  int status;
  ::waitpid(child, &status, 0);
  // A program ended by a signal has no exit status and is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::ReadBytes(output)};
}

}  // namespace shelvix::powercut
