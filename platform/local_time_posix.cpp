// POSIX: localtime_r and strftime in the process's LC_TIME.
#include <clocale>
#include <ctime>
#include <string_view>

#include "platform/local_time.h"

namespace shelvix::platform {

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The C locale's "%x %X" has a year of two digits: there the form of ISO.
  const char* locale = std::setlocale(LC_TIME, nullptr);
  const std::string_view name = locale ? locale : "C";
  const char* format = name == "C" || name == "POSIX" ? "%Y-%m-%d %H:%M:%S" : "%x %X";
  char text[128];
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

}  // namespace shelvix::platform
