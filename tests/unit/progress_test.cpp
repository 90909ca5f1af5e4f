// The command line's progress line, drawn into a string as a terminal would
// receive it.

#include "cli/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace shelvix::cli {
namespace {

struct LineCase {
  const char* name;
  bool clearsByEscape;
  std::string expected;
};
// Names the case in the test list, not its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

const std::string kFirst = "0 books, 1 folders: D:\\books\\A";
const std::string kSecond = "1 books, 2 folders: D:\\书目";

const LineCase kLines[] = {
    {"Escape", true, "\r\033[K" + kFirst + "\r\033[K" + kSecond + "\r\033[K"},
    // The blanks cover the columns of the line before: a Chinese character
    // takes two.
    {"Blanks", false,
     "\r" + kFirst + "\r" + std::string(30, ' ') + "\r" + kSecond + "\r" + std::string(27, ' ') +
         "\r"},
};

class ProgressLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLineTest, EachLineClearsTheOneBeforeAndFinishClearsTheLast) {
  std::ostringstream err;
  TerminalProgress progress(err, GetParam().clearsByEscape);
  progress.FolderVisited({.books = 0, .pages = 0, .folders = 1, .leftOut = {}}, "D:\\books\\A");
  // Past the time a line is left standing before it is redrawn.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  progress.FolderVisited({.books = 1, .pages = 9, .folders = 2, .leftOut = {}}, "D:\\书目");
  progress.Finish();
  EXPECT_EQ(err.str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProgressLineTest, testing::ValuesIn(kLines),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace shelvix::cli
