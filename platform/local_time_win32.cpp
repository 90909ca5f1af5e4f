// Windows: the user's time zone, short date and time formats.
#include <windows.h>

#include "platform/local_time.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {
namespace {

// 100-nanosecond ticks from 1601 to 1970.
constexpr long long kUnixEpochTicks = 116444736000000000LL;
// In wchar_t units with the terminator, as the format calls count, not in bytes.
constexpr int kTextSize = 128;

}  // namespace

std::string LocalTimeText(std::chrono::system_clock::time_point time) {
  // Whole seconds first, then 10,000,000 ticks each: one second after the 1970 epoch gives
  // 116444736010000000.
  const long long ticks =
      std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count() *
          10000000LL +
      kUnixEpochTicks;
  // Low half first: the cast keeps the lower 32 bits, the shift brings down the upper.
  const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{};
  SYSTEMTIME local{};
  // The null zone means the system's current one; either conversion failing gives "".
  if (!::FileTimeToSystemTime(&utc, &universal) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local)) {
    return {};
  }
  // Zeroed, so a format call that writes nothing leaves an empty string.
  wchar_t date[kTextSize] = {};
  wchar_t clock[kTextSize] = {};
  ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &local, nullptr, date, kTextSize,
                    nullptr);
  ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &local, nullptr, clock, kTextSize);
  return Utf8(date) + " " + Utf8(clock);
}

}  // namespace shelvix::platform
