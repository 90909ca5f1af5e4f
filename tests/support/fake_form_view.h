#pragma once
// The main window's controls as plain values, so that TMainForm runs without
// a display. Its design-time state is the form design's, as a window's is.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/form_design.h"
#include "app/main_form_view.h"
#include "support/recording_dialogs.h"

namespace shelvix::test {

class FakeFormView : public RecordingDialogs<app::MainFormView> {
 public:
  FakeFormView() {
    texts[app::TextControl::edtAddr] = std::string(app::FindControl("edtAddr")->caption);
    for (const app::CheckBox box : {app::CheckBox::cbxSSReader, app::CheckBox::cbxBookinfo,
                                    app::CheckBox::cbxBKList, app::CheckBox::cbxKeepEdits}) {
      checks[box] = app::FindControl(app::NameOf(box))->checked;
    }
  }

  std::string Text(app::TextControl control) const override {
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
  }
  void SetText(app::TextControl control, const std::string& text) override {
    texts[control] = text;
  }
  bool Checked(app::CheckBox box) const override { return checks.at(box); }
  void SetActivePage(app::Page page) override { activePage = page; }
  void ShowTree(const editor::LibraryTree& shown) override { tree = shown; }
  void ShowGridTitles(std::span<const std::string_view> titles) override {
    gridTitles.assign(titles.begin(), titles.end());
  }
  // The rows as the grid shows them, and which records they are.
  void ShowGridRows(const CatalogRecords& rows, std::span<const std::size_t> shown,
                    std::size_t blank) override {
    gridRows.emplace();
    for (const std::size_t record : shown) gridRows->push_back(rows.at(record));
    shownRecords.assign(shown.begin(), shown.end());
    blankRows = blank;
  }
  void ShowSortOrder(std::optional<std::size_t> column, bool descending) override {
    sortColumn = column;
    sortDescending = descending;
  }
  void ShowGridCell(std::size_t row, std::size_t column) override {
    gridCellsShown.emplace_back(row, column);
  }
  std::optional<std::size_t> CurrentGridRow() const override { return currentRow; }
  void SetCurrentGridRow(std::size_t row) override { currentRow = row; }
  void ShowFindBar(bool shown) override { findBarShown = shown; }

  void ShowProgress(const std::string& summary, const std::string& folder) override {
    progressShown = true;
    progressReports.push_back({summary, folder});
    if (cancelAtReport && progressReports.size() >= cancelAtReport) cancelPressed = true;
    if (whileProgressShown) whileProgressShown();
  }
  bool ProgressCancelled() override { return cancelPressed; }
  void ShowNotice(const std::string& text) override {
    noticeOverProgress = noticeOverProgress || progressShown;
    RecordingDialogs::ShowNotice(text);
    if (whileNoticeShown) whileNoticeShown();
  }
  void CloseProgress() override { progressShown = false; }
  void CloseForm() override { ++closed; }
  std::optional<std::size_t> ChooseBackup(const std::vector<std::string>& rows) override {
    backupRows = rows;
    return backupChosen;
  }

  void ShowCheckResult(const app::CheckResult& result, app::CheckResultEvents& events) override {
    checkSummary = result.Summary();
    checkRows.clear();
    for (const app::CheckResult::Row& row : result.Rows()) checkRows.push_back(row.text);
    if (whileCheckResultShown) whileCheckResultShown(events);
  }

  std::map<app::TextControl, std::string> texts;
  std::map<app::CheckBox, bool> checks;
  app::Page activePage = app::kDesignTimePage;
  // What the form last showed in the tree and the grid.
  editor::LibraryTree tree;
  std::vector<std::string_view> gridTitles;
  std::optional<CatalogRecords> gridRows;
  std::vector<std::size_t> shownRecords;
  std::size_t blankRows = 0;
  std::optional<std::size_t> sortColumn;
  bool sortDescending = false;
  std::optional<std::size_t> currentRow;
  std::vector<std::pair<std::size_t, std::size_t>> gridCellsShown;  // by ShowGridCell
  bool findBarShown = false;

  // The progress dialog: whether it is up, what it was shown, and the
  // report after which the user presses "取消" (0: never).
  bool progressShown = false;
  bool noticeOverProgress = false;  // a message showed while the dialog was up
  std::vector<std::pair<std::string, std::string>> progressReports;
  std::size_t cancelAtReport = 0;
  bool cancelPressed = false;
  // What the user does while the progress dialog or a notice is up, as a
  // window's event loop would hand it to the form.
  std::function<void()> whileProgressShown;
  std::function<void()> whileNoticeShown;
  int closed = 0;  // times the form closed the window
  // The restore dialog: the rows it last listed, and the user's choice
  // (none: "取消").
  std::vector<std::string> backupRows;
  std::optional<std::size_t> backupChosen;
  // The check's result dialog: what it last showed, and what the user does
  // while it is up.
  std::string checkSummary;
  std::vector<std::string> checkRows;
  std::function<void(app::CheckResultEvents&)> whileCheckResultShown;
};

}  // namespace shelvix::test
