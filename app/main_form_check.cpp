// The form's check of a catalog's books and the opening of a book's folder.

#include <algorithm>
#include <functional>

#include "app/check_result.h"
#include "app/form_texts.h"
#include "app/main_form.h"
#include "catalog/collection_check.h"
#include "formats/message_texts.h"
#include "formats/record.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "reader/reader_paths.h"

namespace shelvix::app {
namespace {

std::string FolderGoneNotice(const std::string& folder) { return "文件夹“" + folder + "”不存在！"; }

}  // namespace

std::string TMainForm::FolderOfUrl(std::string_view url) const {
  // A drive path in the url resolves against the directory in edtSSReader as it reads at this
  // call, so editing that field changes where the same record's folder is looked for.
  return NativePathOfTypedPath(url, NativePathIn(TextControl::edtSSReader));
}

void TMainForm::OpenBookFolder(const std::string& folder) {
  // An empty folder gets the same notice as one that is gone, with nothing between the quotes.
  if (folder.empty() || !platform::DirectoryExists(folder)) {
    view_.ShowNotice(FolderGoneNotice(folder));
    return;
  }
  view_.OpenFolder(folder);
}

void TMainForm::CheckCatalog() {
  // None means there is nothing to check or the user was already told why, so the command ends
  // quietly.
  if (!ChosenCatalogInGrid()) return;
  // The catalog as the grid holds it, so that each problem names its row.
  CheckRequest request;
  StringList lines;
  // Lines go in record order, not shown order, so a problem's record number indexes Records()
  // whatever filter or sort is on.
  for (const CatalogRecord& record : catalog_.Records()) lines.push_back(record.Line());
  request.catalog =
      CheckedCatalog{std::move(lines), [this](std::string_view url) { return FolderOfUrl(url); }};
  StartProgress progress(view_, closeRequested_, now_);
  request.observer = &progress;
  std::optional<CheckResult> result;
  try {
    result.emplace(CheckCatalogBooks(request));
  } catch (const ScanCancelled&) {
    return;
  }
  // Closed before the notice and the result dialog, so neither opens while the progress dialog is
  // still up.
  progress.Close();
  if (!result->Check().totals.unreadable.empty()) {
    view_.ShowNotice(UnreadableFoldersNotice(result->Check().totals.unreadable));
  }
  // Dereferencing selected_ relies on ChosenCatalogInGrid having returned a path, which it does
  // only for a selected category.
  const std::string category = GetField(tree_.Text(*selected_), kFieldSeparator, 1);

  // The dialog's events belong to this command: they run inside it, and
  // an error of one is shown without closing the dialog.
  class Events : public CheckResultEvents {
   public:
    Events(TMainForm& form, const CheckResult& result, std::string category)
        : form_(form), result_(result), category_(std::move(category)) {}
    // Turns a record number into a shown row by searching the shown records: with 4, 7, 9 shown, a
    // problem in record 7 makes row 1 current. A record hidden by the filter, or a problem tied to
    // no record, leaves the current row alone.
    void RowChosen(std::size_t row) override {
      const Problem* problem = result_.ProblemAt(row);
      if (!problem || !problem->record) return;
      const std::span<const std::size_t> shown = form_.catalog_.Shown().Records();
      const auto at = std::find(shown.begin(), shown.end(), *problem->record);
      if (at != shown.end()) form_.view_.SetCurrentGridRow(at - shown.begin());
    }
    void ExportClick() override {
      Showing([&] {
        const std::string csvPath =
            form_.view_.BrowseForCsvFile(std::string(kExportCheckTitle), category_ + "检查.csv");
        // An empty path means the user cancelled, and nothing is written.
        if (!csvPath.empty()) WriteCheckCsv(result_.Check(), csvPath);
      });
    }
    void OpenFolderClick(std::optional<std::size_t> row) override {
      const Problem* problem = row ? result_.ProblemAt(*row) : nullptr;
      if (problem) Showing([&] { form_.OpenBookFolder(problem->folder); });
    }

   private:
    // Catches here so that an exception does not unwind through the dialog's event loop that
    // called the handler.
    void Showing(const std::function<void()>& action) {
      try {
        action();
      } catch (const std::exception& error) {
        form_.view_.ShowErrorBox(FormatErrorBoxText(error.what()));
      }
    }
    TMainForm& form_;
    const CheckResult& result_;
    std::string category_;
  } events(*this, *result, category);
  // The events object refers to the local result, which works because this call returns only after
  // the dialog is closed.
  view_.ShowCheckResult(*result, events);
}

void TMainForm::OpenCurrentBookFolder() {
  const std::optional<std::size_t> row = view_.CurrentGridRow();
  const std::span<const std::size_t> shown = catalog_.Shown().Records();
  // The current row may be one of the blank rows below the records: with 3 shown rows, row 3 names
  // no record and is ignored.
  if (!row || *row >= shown.size()) return;
  OpenBookFolder(FolderOfUrl(catalog_.Records()[shown[*row]].Url()));
}

}  // namespace shelvix::app
