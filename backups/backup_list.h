#pragma once
// The backups kept, as the listings show them.

#include <cstddef>
#include <string>
#include <vector>

#include "backups/backup_time.h"

namespace shelvix {

struct Backup {
  std::string path;          // the copy
  std::string originalPath;  // the file it is a copy of, absolute
  BackupTime taken;          // when it was taken, for a view to show in local time
  std::string time;          // the same in UTC: "2026-12-18 23:52:52 UTC"
  // What replaced the file: "开始", "保存修改", "导入", "恢复" or
  // "加到阅读器", "移除" (BackupCauseWord); empty for a copy made before copies
  // named it.
  std::string madeBy;
  std::size_t lines = 0;  // its lines: the books of a catalog
  std::size_t size = 0;   // its bytes
};

// The backups of `originalPath`, or of every file when it is empty, newest
// first.
std::vector<Backup> ListBackups(const std::string& originalPath = {});

// The names of the copies in one file's folder, oldest first.
std::vector<std::string> CopiesIn(const std::string& folder);

}  // namespace shelvix
