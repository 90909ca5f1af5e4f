/*
 * Turns a UTC time into a stamp of fixed width and back. BackupStamp defines the spelling:
 * BackupTimeOfName accepts a name only if its time, stamped again, gives the same characters, and
 * ShownBackupTime edits the stamp for the listings.
 */
#include "backups/backup_time.h"

#include <cstdio>

namespace shelvix {

BackupTime BackupTimeNow() {
  return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string BackupStamp(BackupTime time) {
  // Rounds down, so that a time before 1970 also gets the day it falls in and the rest is not
  // negative.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(time - day);
  char text[64];
  std::snprintf(
      text, sizeof text, "%04d-%02u-%02u_%02d-%02d-%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

std::optional<BackupTime> BackupTimeOfName(std::string_view name) {
  // Only the first kBackupStampSize characters are looked at, so a whole copy name can be passed.
  if (name.size() < kBackupStampSize) return std::nullopt;
  const std::string stamp(name.substr(0, kBackupStampSize));
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int milliseconds = 0;
  // sscanf also takes fields with fewer digits or leading blanks, and its count of 7 does not show
  // whether the final Z matched. The comparison of stamps below refuses such names.
  if (std::sscanf(stamp.c_str(), "%4d-%2u-%2u_%2d-%2d-%2d.%3dZ", &year, &month, &day, &hours,
                  &minutes, &seconds, &milliseconds) != 7) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok()) return std::nullopt;
  // Clock fields out of range are not refused here but carried over: 25 hours become 01 of the
  // next day, so the new stamp differs and the name is rejected.
  const BackupTime time = std::chrono::sys_days(date) + std::chrono::hours(hours) +
                          std::chrono::minutes(minutes) + std::chrono::seconds(seconds) +
                          std::chrono::milliseconds(milliseconds);
  // Only a name this program gave: one time, one spelling.
  if (BackupStamp(time) != stamp) return std::nullopt;
  return time;
}

std::string ShownBackupTime(BackupTime time) {
  std::string text = BackupStamp(time).substr(0, 19);  // to the second
  // In "2026-12-18_23-52-52" the underscore is at 10 and the clock's dashes are at 13 and 16.
  text[10] = ' ';
  text[13] = ':';
  text[16] = ':';
  return text + " UTC";
}

}  // namespace shelvix
