#pragma once

namespace shelvix::platform {

// How a progress line on standard error is redrawn in place.
enum class ProgressLine {
  kNone,    // not a terminal, or one that cannot go back to a line's start
  kEscape,  // a carriage return, then the escape code that clears the line
  kBlanks,  // a carriage return, blanks over what the line showed, another return
};

// Readies standard error for a progress line and says how it is redrawn. A
// Windows console is switched to virtual-terminal processing for the rest of
// the run where it has it.
ProgressLine SetUpProgressLine();

}  // namespace shelvix::platform
