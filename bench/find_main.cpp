// shelvix-bench-find RECORDS REPEATS: the find bar and the column sort of
// the form over a catalog of RECORDS records. Prints the median
// milliseconds of one keystroke's filter, of one title click's sort, and
// the slowest of each: "keystroke sort slowest-keystroke slowest-sort".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/main_form.h"
#include "bench_support.h"
#include "formats/line_file.h"
#include "formats/reader_files.h"

namespace {

using namespace shelvix;
using namespace shelvix::app;
using bench::Clock;
using bench::Median;
using bench::Milliseconds;

// A window that shows nothing: the form's own work is what is measured.
class NoView : public MainFormView {
 public:
  // The form reads its edit boxes through here, so typing is simulated by setting `address` or
  // `find` and then calling the form's handler. Other controls read as empty.
  std::string Text(TextControl control) const override {
    if (control == TextControl::edtAddr) return address;
    if (control == TextControl::edtFind) return find;
    return {};
  }
  void SetText(TextControl, const std::string&) override {}
  bool Checked(CheckBox) const override { return false; }
  void SetActivePage(Page) override {}
  void ShowTree(const editor::LibraryTree&) override {}
  void ShowGridTitles(std::span<const std::string_view>) override {}
  // Keeps just the number of rows shown, which costs next to nothing inside the timed calls and
  // still lets the benchmark notice a filter that hides too much.
  void ShowGridRows(const CatalogRecords&, std::span<const std::size_t> shown,
                    std::size_t) override {
    rows = shown.size();
  }
  void ShowSortOrder(std::optional<std::size_t>, bool) override {}
  void ShowGridCell(std::size_t, std::size_t) override {}
  std::optional<std::size_t> CurrentGridRow() const override { return std::nullopt; }
  void SetCurrentGridRow(std::size_t) override {}
  void ShowFindBar(bool) override {}
  std::string BrowseForFolder(const std::string&) override { return {}; }
  std::string BrowseForCsvFile(const std::string&, const std::string&) override { return {}; }
  void OpenLink(const std::string&) override {}
  void OpenFolder(const std::string&) override {}
  // Nobody is there to answer a box, so a notice, an error or a question throws its text instead;
  // RunBenchmark prints it and exits with 1.
  void ShowNotice(const std::string& text) override { throw std::runtime_error(text); }
  void ShowErrorBox(const std::string& text) override { throw std::runtime_error(text); }
  bool AskYesNo(const std::string& text) override { throw std::runtime_error(text); }
  app::Answer AskYesNoCancel(const std::string& text) override { throw std::runtime_error(text); }
  void CloseForm() override {}
  void ShowProgress(const std::string&, const std::string&) override {}
  bool ProgressCancelled() override { return false; }
  void CloseProgress() override {}
  std::optional<std::size_t> ChooseBackup(const std::vector<std::string>&) override {
    return std::nullopt;
  }
  void ShowCheckResult(const app::CheckResult&, app::CheckResultEvents&) override {}

  std::string address;
  std::string find;
  // The row count of the latest ShowGridRows call, not a running total.
  std::size_t rows = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return shelvix::bench::RunBenchmark(
      argc, argv, "find", [&](long count, int repeats, const std::filesystem::path& dir) {
        const std::string local = (dir / "local").string();
        bench::WriteLocalLibrary(dir, count);

        // Declared before the form, which works through it, so that it is destroyed after the
        // form.
        NoView view;
        view.address = local;
        TMainForm form(view, [] { return std::string(); });
        // Setup, outside the clock. The address has to be in the view before this handler reads
        // it, and the row count checked below shows that the whole catalog is in the grid before
        // timing begins.
        form.btnApplyAddressClick();
        form.tvDirChange(1);
        if (form.GridRows().size() != static_cast<std::size_t>(count)) {
          throw std::runtime_error("rows lost");
        }
        form.FindBarShow();

        // The words typed one key at a time, then taken back the same way.
        const std::string typed(bench::kTypedFindText);
        // Samples of all repeats are pooled. The seven characters of "book 12" give 7 keystrokes
        // typed and 7 taken back, so 14 a repeat; four columns with two timed clicks each give 8
        // sorts.
        std::vector<double> keystrokes;
        std::vector<double> sorts;
        for (int r = 0; r < repeats; ++r) {
          for (std::size_t length = 1; length <= typed.size(); ++length) {
            view.find = typed.substr(0, length);
            // Started after the text is set, so that cutting the string is not counted as the
            // form's work.
            const Clock::time_point start = Clock::now();
            form.edtFindChange();
            keystrokes.push_back(Milliseconds(Clock::now() - start));
          }
          // The test comes before the decrement, so the body sees lengths 6 down to 0: the last
          // Backspace leaves an empty find text, and the unsigned length never wraps inside the
          // loop.
          for (std::size_t length = typed.size(); length-- > 0;) {
            view.find = typed.substr(0, length);
            const Clock::time_point start = Clock::now();
            form.edtFindChange();
            keystrokes.push_back(Milliseconds(Clock::now() - start));
          }
          // The find text is empty again, so every record must be back; the sorts below then work
          // on the full catalog and not on a filtered part.
          if (view.rows != static_cast<std::size_t>(count)) throw std::runtime_error("rows hidden");
          // Each text and number column: ascending, descending; the third
          // click, the file's order again, is no sort.
          for (const std::size_t column : {0, 1, 2, 3}) {
            for (int click = 0; click < 3; ++click) {
              const Clock::time_point start = Clock::now();
              form.sgBooksTitleClick(column);
              // The third click still runs, untimed, because it puts the file's order back before
              // the next column or repeat starts.
              if (click < 2) sorts.push_back(Milliseconds(Clock::now() - start));
            }
          }
        }
        // Median sorts a copy of its own, and with an even number of samples takes the upper of
        // the middle two: of 14 keystrokes, the eighth fastest.
        std::printf("%.1f %.1f %.1f %.1f\n", Median(keystrokes), Median(sorts),
                    *std::max_element(keystrokes.begin(), keystrokes.end()),
                    *std::max_element(sorts.begin(), sorts.end()));
      });
}
