// shelvix-bench-qt-find RECORDS REPEATS: the Qt window's find bar and
// column sort over a catalog of RECORDS records. Prints the median
// milliseconds from a keystroke in "查找：" until the grid has repainted,
// and from a click on a column title until it has: "keystroke sort".

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/qt/main_window.h"
#include "bench_support.h"
#include "formats/line_file.h"
#include "formats/reader_files.h"

namespace {

using shelvix::bench::Clock;
using shelvix::bench::Median;
using shelvix::bench::Milliseconds;

// Finds a control by its object name and type. A missing one throws, so callers use the result
// unchecked; the window still owns it.
template <typename T>
T* Find(QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(name);
  if (!widget) throw std::runtime_error(std::string("no control ") + name);
  return widget;
}

// Runs the user's action, then paints the grid at once, as the next paint
// would.
template <typename Action>
double UntilPainted(QTableView* grid, Action action) {
  const Clock::time_point start = Clock::now();
  action();
  // repaint() paints before it returns, where update() would only queue the paint and leave it out
  // of the time.
  grid->viewport()->repaint();
  return Milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before any widget. It also removes Qt's own options from argc and argv, so
  // RunBenchmark counts only what is left.
  QApplication application(argc, argv);
  return shelvix::bench::RunBenchmark(
      argc, argv, "qt-find", [&](long count, int repeats, const std::filesystem::path& dir) {
        shelvix::bench::WriteLocalLibrary(dir, count);

        const std::string reader = dir.string();
        shelvix::app::MainWindow window([reader] { return reader; });
        window.show();
        window.activateWindow();
        // Keyboard focus takes effect only in an active window, so a desktop that does not
        // activate this one ends the run here.
        if (!QTest::qWaitForWindowActive(&window)) throw std::runtime_error("window not active");
        window.SetActivePage(shelvix::app::Page::tsDirEdit);
        Find<QLineEdit>(window, "edtAddr")
            ->setText(QString::fromStdString((dir / "local").string()));
        Find<QPushButton>(window, "btnApplyAddress")->click();
        auto* tree = Find<QTreeWidget>(window, "tvDir");
        // The one category WriteLocalLibrary wrote, under its one library. Making it current fills
        // the grid, which the row count below confirms.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        auto* grid = Find<QTableView>(window, "sgBooks");
        if (grid->model()->rowCount() != count) throw std::runtime_error("rows lost");
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
        // Lets events queued by Ctrl+F run before the find bar is checked.
        QApplication::processEvents();
        auto* field = Find<QLineEdit>(window, "edtFind");
        if (!field->isVisible()) throw std::runtime_error("no find bar");

        const std::string typed(shelvix::bench::kTypedFindText);
        std::vector<double> keystrokes;
        std::vector<double> sorts;
        QHeaderView* titles = grid->horizontalHeader();
        for (int r = 0; r < repeats; ++r) {
          for (const char c : typed) {
            keystrokes.push_back(UntilPainted(grid, [&] { QTest::keyClick(field, c); }));
          }
          // One Backspace for each typed character leaves the field empty, so the next repeat
          // starts from the same state.
          for (std::size_t i = 0; i < typed.size(); ++i) {
            keystrokes.push_back(
                UntilPainted(grid, [&] { QTest::keyClick(field, Qt::Key_Backspace); }));
          }
          // With the find text gone all records must be back; the sorts below are then timed over
          // the full catalog.
          if (grid->model()->rowCount() != count) throw std::runtime_error("rows hidden");
          for (const int column : {0, 1, 2, 3}) {
            // The middle of the title keeps the click off its edges, where a press would resize
            // the column. A section at 120, 80 wide, is clicked at x = 160.
            const QPoint middle(
                titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                titles->height() / 2);
            for (int click = 0; click < 3; ++click) {
              const double time = UntilPainted(grid, [&] {
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
              });
              // The third click is made but not counted: it brings back the file's order, from
              // which the next column starts.
              if (click < 2) sorts.push_back(time);
            }
          }
        }
        // Each repeat adds 14 keystrokes, 7 typed and 7 taken back, and 8 sorts, two for each of
        // four columns. REPEATS must be at least 1, as Median reads an element of the list.
        std::printf("%.1f %.1f\n", Median(keystrokes), Median(sorts));
      });
}
