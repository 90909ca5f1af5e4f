#pragma once
// When a backup was taken. Its copy's name begins with the time in UTC to
// the millisecond, "2026-12-18_23-52-52.123Z", so that names sort as the
// times do.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shelvix {

using BackupTime = std::chrono::sys_time<std::chrono::milliseconds>;

inline constexpr std::size_t kBackupStampSize = 24;

BackupTime BackupTimeNow();

// "2026-12-18_23-52-52.123Z".
std::string BackupStamp(BackupTime time);

// The time a name begins with; none unless it begins with a stamp of
// BackupStamp's spelling.
std::optional<BackupTime> BackupTimeOfName(std::string_view name);

// "2026-12-18 23:52:52 UTC", to the second.
std::string ShownBackupTime(BackupTime time);

}  // namespace shelvix
