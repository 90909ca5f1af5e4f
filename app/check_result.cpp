/*
 * Turns a finished check into a summary and a flat list of rows, all built once in the
 * constructor. A problem's row keeps its index, which ProblemAt resolves against the check held
 * here.
 */
#include "app/check_result.h"

namespace shelvix::app {

CheckResult::CheckResult(CollectionCheck check) : check_(std::move(check)) {
  const std::string books = std::to_string(check_.totals.books);
  summary_ = check_.problems.empty() ? "检查了" + books + "本书，没有发现问题。"
                                     : "检查了" + books + "本书，发现" +
                                           std::to_string(check_.problems.size()) + "个问题。";
  std::optional<ProblemKind> group;
  for (std::size_t i = 0; i < check_.problems.size(); ++i) {
    const Problem& problem = check_.problems[i];
    // The empty group differs from any kind, so a heading comes first. Problems of one kind must
    // be adjacent, or the kind is headed again.
    if (problem.kind != group) {
      group = problem.kind;
      rows_.push_back({std::string(KindCaption(problem.kind)) + "（" +
                           std::to_string(check_.counts[static_cast<std::size_t>(problem.kind)]) +
                           "）",
                       std::nullopt});
    }
    rows_.push_back({"    " + problem.title + "：" + problem.chineseDetail, i});
  }
}

const Problem* CheckResult::ProblemAt(std::size_t row) const {
  if (row >= rows_.size() || !rows_[row].problem) return nullptr;
  return &check_.problems[*rows_[row].problem];
}

}  // namespace shelvix::app
