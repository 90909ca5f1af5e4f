#pragma once
// shelvix-cli: the commands of the window, scriptable. Runs in-process so
// that tests see its output and exit code.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace shelvix::cli {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotice = 1;  // a message-box condition
inline constexpr int kExitError = 2;   // an error, as the error box shows it
inline constexpr int kExitUsage = 64;

struct Terminal {
  bool errorIsTerminal = false;  // progress goes to standard error only then
  // Else blanks written over the line clear it (a Windows console without
  // virtual-terminal processing).
  bool clearsLineByEscape = true;
  // Asked between folders whether the user pressed Ctrl+C; when empty, the
  // generation catches Ctrl+C itself.
  std::function<bool()> interrupted{};
};

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        Terminal terminal = {});

}  // namespace shelvix::cli
