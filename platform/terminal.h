#pragma once

namespace shelvix::platform {

// True when standard error is a terminal that a progress line can be drawn on.
bool StandardErrorIsTerminal();

}  // namespace shelvix::platform
