#pragma once
// The result of "检查书目…" as its dialog shows it: the problems grouped by
// kind, each group headed by its kind and count, each problem naming its
// book. Toolkit-free, so that both windows show the same rows.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalog/collection_check.h"

namespace shelvix::app {

class CheckResult {
 public:
  struct Row {
    std::string text;
    std::optional<std::size_t> problem;  // none for a group's heading
  };

  explicit CheckResult(CollectionCheck check);

  // "检查了3本书，发现2个问题。"
  const std::string& Summary() const { return summary_; }
  const std::vector<Row>& Rows() const { return rows_; }
  // The problem of a row; null for a heading or a row outside.
  const Problem* ProblemAt(std::size_t row) const;
  const CollectionCheck& Check() const { return check_; }

 private:
  CollectionCheck check_;
  std::string summary_;
  std::vector<Row> rows_;
};

// What the user does in the result dialog while it is up, reported by the
// view to the form, which does it.
class CheckResultEvents {
 public:
  virtual ~CheckResultEvents() = default;
  // The user chose the row (a click or the arrow keys).
  virtual void RowChosen(std::size_t row) = 0;
  // "导出为CSV…".
  virtual void ExportClick() = 0;
  // "打开文件夹" with the row chosen, none when no row is.
  virtual void OpenFolderClick(std::optional<std::size_t> row) = 0;
};

}  // namespace shelvix::app
