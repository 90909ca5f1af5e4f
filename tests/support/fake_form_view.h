#pragma once
// The main window's controls as plain values, so that TMainForm runs without
// a display. Its design-time state is the Qt window's.

#include <map>
#include <string>
#include <vector>

#include "app/form_texts.h"
#include "app/main_form_view.h"
#include "support/recording_dialogs.h"

namespace shelvix::test {

class FakeFormView : public RecordingDialogs<app::MainFormView> {
 public:
  std::string Text(app::TextControl control) const override {
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
  }
  void SetText(app::TextControl control, const std::string& text) override {
    texts[control] = text;
  }
  bool Checked(app::CheckBox box) const override { return checks.at(box); }
  void SetActivePage(app::Page page) override { activePage = page; }
  void SetTree(editor::LibraryTree newTree) override {
    tree = std::move(newTree);
    selected.reset();
  }
  const editor::LibraryTree& Tree() const override { return tree; }
  std::optional<editor::TreeNode> SelectedTreeEntry() const override { return selected; }
  void SetGridTitles() override { gridTitlesSet = true; }
  void SetGridRows(editor::GridRows rows) override { gridRows = std::move(rows); }
  const editor::GridRows& GridRows() const override { return gridRows; }
  void ShowProgress(const ScanTotals& totals, const std::string& folder) override {
    progressShown = true;
    progressReports.push_back({totals.books, folder});
    if (cancelAtReport && progressReports.size() >= cancelAtReport) cancelPressed = true;
  }
  bool ProgressCancelled() override { return cancelPressed; }
  void CloseProgress() override { progressShown = false; }

  std::map<app::TextControl, std::string> texts = {
      {app::TextControl::edtAddr, std::string(app::kDesignTimeAddress)}};
  std::map<app::CheckBox, bool> checks = {{app::CheckBox::cbxSSReader, true},
                                          {app::CheckBox::cbxBookinfo, true},
                                          {app::CheckBox::cbxBKList, false}};
  app::Page activePage = app::Page::tsDirEdit;
  editor::LibraryTree tree;
  std::optional<editor::TreeNode> selected;
  bool gridTitlesSet = false;
  editor::GridRows gridRows = editor::InitialGridRows();
  // The progress dialog: whether it is up, what it was shown, and the
  // report after which the user presses "取消" (0: never).
  bool progressShown = false;
  std::vector<std::pair<std::size_t, std::string>> progressReports;
  std::size_t cancelAtReport = 0;
  bool cancelPressed = false;
};

}  // namespace shelvix::test
