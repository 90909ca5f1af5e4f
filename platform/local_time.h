#pragma once
// A moment as the user's system writes a date and time: in the local time
// zone, in the user's format (the Windows settings of the user's locale;
// on POSIX the C library's LC_TIME, "2027-01-03 12:01:00" where that is the
// plain C locale).

#include <chrono>
#include <string>

namespace shelvix::platform {

// To the second.
std::string LocalTimeText(std::chrono::system_clock::time_point time);

}  // namespace shelvix::platform
