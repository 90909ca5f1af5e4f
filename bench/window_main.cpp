// shelvix-bench-window: the Windows window's speed, as a user meets it.
//   paint PROGRAM REPEATS   starts PROGRAM (shelvix.exe, or for comparison
//                           another) REPEATS times and prints the median
//                           milliseconds from its start to its first window
//                           shown, painted and waiting for input
//   grid RECORDS REPEATS    a category of RECORDS records in the window's
//                           grid: prints the median milliseconds of choosing
//                           it in the tree until the grid is painted, and of
//                           "保存修改": "open save"
//   find RECORDS REPEATS    the find bar and the column sort over them:
//                           prints the median milliseconds from a keystroke
//                           in "查找：", and from a click on a column title,
//                           until the grid has repainted: "keystroke sort"

#include <windows.h>
// Need the types of windows.h.
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/win32/main_window.h"
#include "bench_support.h"
#include "formats/line_file.h"
#include "platform/utf16_win32.h"

namespace {

using shelvix::bench::Clock;
using shelvix::bench::Median;
using shelvix::bench::Milliseconds;

struct Search {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// From the start of the process until its window is up and the program
// waits for input: the first paint of every control is behind it.
double FirstPaint(const std::wstring& program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring commandLine = L"\"" + program + L"\"";
  const Clock::time_point start = Clock::now();
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &started)) {
    throw std::runtime_error("cannot start the program");
  }
  Search search{started.dwProcessId};
  for (int tries = 0; !search.found; ++tries) {
    if (tries == 20000) throw std::runtime_error("no window");
    WaitForInputIdle(started.hProcess, 10);
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(1);
  }
  WaitForInputIdle(started.hProcess, 10000);
  const double elapsed = Milliseconds(Clock::now() - start);
  PostMessageW(search.found, WM_CLOSE, 0, 0);
  WaitForSingleObject(started.hProcess, 20000);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return elapsed;
}

void BenchFirstPaint(const std::wstring& program, int repeats) {
  FirstPaint(program);  // a warm start is the one measured
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) times.push_back(FirstPaint(program));
  std::printf("%.1f\n", Median(times));
}

// A catalog of `records` records in the category 武侠 of a local library
// in `dir`, and the window showing it in its grid.
class GridWindow {
 public:
  GridWindow(const std::filesystem::path& dir, long records) : dir_(dir) {
    const std::string local = (dir / "local").string();
    shelvix::bench::WriteLocalLibrary(dir, records);

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    const std::string reader = dir.string();
    window_ = std::make_unique<shelvix::app::win32::MainWindow>([reader] { return reader; });
    ShowWindow(window_->handle(), SW_SHOWNOACTIVATE);
    window_->SetActivePage(shelvix::app::Page::tsDirEdit);
    SetWindowTextW(window_->Control("edtAddr"), shelvix::platform::Utf16(local).c_str());
    SendMessageW(window_->Control("btnApplyAddress"), BM_CLICK, 0, 0);
    HWND tree = window_->Control("tvDir");
    library = TreeView_GetRoot(tree);
    category = TreeView_GetChild(tree, library);
    if (!category) throw std::runtime_error("no category in the tree");
  }
  ~GridWindow() {
    window_.reset();
    std::filesystem::remove_all(dir_);
  }

  shelvix::app::win32::MainWindow& operator*() { return *window_; }
  HTREEITEM library = nullptr;
  HTREEITEM category = nullptr;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<shelvix::app::win32::MainWindow> window_;
};

std::filesystem::path BenchDirectory() {
  return std::filesystem::temp_directory_path() /
         ("shelvix-bench-window-" + std::to_string(GetCurrentProcessId()));
}

void BenchGrid(long records, int repeats) {
  std::vector<double> opens, saves;
  {
    GridWindow shown(BenchDirectory(), records);
    auto& window = *shown;
    HWND tree = window.Control("tvDir");
    HWND grid = window.Control("sgBooks");
    for (int i = 0; i < repeats; ++i) {
      // Choosing the library keeps the grid; choosing the category loads it.
      TreeView_SelectItem(tree, shown.library);
      Clock::time_point start = Clock::now();
      TreeView_SelectItem(tree, shown.category);
      UpdateWindow(grid);
      opens.push_back(Milliseconds(Clock::now() - start));
      if (ListView_GetItemCount(grid) != records) throw std::runtime_error("rows lost");
      start = Clock::now();
      SendMessageW(window.Control("btnSave"), BM_CLICK, 0, 0);
      saves.push_back(Milliseconds(Clock::now() - start));
    }
  }
  std::printf("%.1f %.1f\n", Median(opens), Median(saves));
}

// Runs the user's action, then paints the grid at once, as the next paint
// would.
template <typename Action>
double UntilPainted(HWND grid, Action action) {
  const Clock::time_point start = Clock::now();
  action();
  RedrawWindow(grid, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Milliseconds(Clock::now() - start);
}

void BenchFind(long records, int repeats) {
  std::vector<double> keystrokes, sorts;
  {
    GridWindow shown(BenchDirectory(), records);
    auto& window = *shown;
    HWND grid = window.Control("sgBooks");
    TreeView_SelectItem(window.Control("tvDir"), shown.category);
    if (ListView_GetItemCount(grid) != records) throw std::runtime_error("rows lost");
    // Ctrl+F as the message loop hands it to the window.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG ctrlF{window.Control("tvDir"), WM_KEYDOWN, 'F', 1, 0, {}};
    window.TranslateKeyboard(ctrlF);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    HWND field = window.Control("edtFind");
    if (!IsWindowVisible(field)) throw std::runtime_error("no find bar");
    const std::wstring typed = shelvix::platform::Utf16(shelvix::bench::kTypedFindText);
    HWND header = ListView_GetHeader(grid);
    for (int r = 0; r < repeats; ++r) {
      for (const wchar_t c : typed) {
        keystrokes.push_back(UntilPainted(grid, [&] { SendMessageW(field, WM_CHAR, c, 1); }));
      }
      for (std::size_t i = 0; i < typed.size(); ++i) {
        keystrokes.push_back(UntilPainted(grid, [&] { SendMessageW(field, WM_CHAR, VK_BACK, 1); }));
      }
      if (ListView_GetItemCount(grid) != records) throw std::runtime_error("rows hidden");
      for (const int column : {0, 1, 2, 3}) {
        RECT title;
        Header_GetItemRect(header, column, &title);
        const LPARAM middle =
            MAKELPARAM((title.left + title.right) / 2, (title.top + title.bottom) / 2);
        for (int click = 0; click < 3; ++click) {
          const double time = UntilPainted(grid, [&] {
            SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, middle);
            SendMessageW(header, WM_LBUTTONUP, 0, middle);
          });
          if (click < 2) sorts.push_back(time);
        }
      }
    }
  }
  std::printf("%.1f %.1f\n", Median(keystrokes), Median(sorts));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    if (argc == 4 && std::wstring(argv[1]) == L"paint") {
      BenchFirstPaint(argv[2], _wtoi(argv[3]));
    } else if (argc == 4 && std::wstring(argv[1]) == L"grid") {
      BenchGrid(_wtol(argv[2]), _wtoi(argv[3]));
    } else if (argc == 4 && std::wstring(argv[1]) == L"find") {
      BenchFind(_wtol(argv[2]), _wtoi(argv[3]));
    } else {
      std::fprintf(stderr,
                   "usage: shelvix-bench-window paint PROGRAM REPEATS | grid RECORDS REPEATS | "
                   "find RECORDS REPEATS\n");
      return 64;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
