#pragma once
// The Start command ("开始"): a book directory becomes a catalog file.

#include <functional>
#include <string>

#include "catalog/scan.h"
#include "platform/message_box.h"

namespace shelvix {

inline constexpr std::string_view kCompletionMessage = "书目整理完成！";

struct StartRequest {
  std::string bookDirectory;  // as typed; messages show it so
  bool updateBookInfo = true;
  bool catalogInBookDirectory = false;
  bool addToReader = true;
  std::string readerDirectory;
  // How the catalog is registered when addToReader is set; by default
  // AddToReader with readerDirectory.
  std::function<void(const std::string& catalogPath)> registrar;
  // When not empty, the catalog is written here instead (the command line's
  // --output).
  std::string catalogPath;
  ScanObserver* observer = nullptr;
  unsigned jobs = kDefaultScanJobs;  // folders read in parallel by the scan
};

struct StartOutcome {
  bool completed = false;  // the completion message was shown
  ScanTotals totals;
  std::string catalogPath;
};

// Runs one catalog generation. Expected problems are shown through
// `messages` and end the command normally; errors are thrown (Error) and
// leave what was written before them; ScanCancelled ends it before the
// catalog is written.
StartOutcome RunStartCommand(const StartRequest& request, MessageBoxes& messages);

}  // namespace shelvix
