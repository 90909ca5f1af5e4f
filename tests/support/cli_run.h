#pragma once
// The command line run in the test's own process, as its main() runs it,
// with what it printed on each stream.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"

namespace shelvix::test {

struct CliResult {
  int code;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args, cli::Terminal terminal = {}) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = cli::Run(args, out, err, std::move(terminal));
  return {code, out.str(), err.str()};
}

}  // namespace shelvix::test
