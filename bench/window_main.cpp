// shelvix-bench-window: the Windows window's speed, as a user meets it.
//   paint PROGRAM REPEATS   starts PROGRAM (shelvix.exe, or for comparison
//                           another) REPEATS times and prints the median
//                           milliseconds from its start to its first window
//                           shown, painted and waiting for input
//   grid RECORDS REPEATS    a category of RECORDS records in the window's
//                           grid: prints the median milliseconds of choosing
//                           it in the tree until the grid is painted, and of
//                           "保存修改": "open save"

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
#include <stdexcept>
#include <string>
#include <vector>

#include "app/win32/main_window.h"
#include "formats/catalog_record.h"
#include "formats/line_file.h"
#include "platform/utf16_win32.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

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

void BenchGrid(long records, int repeats) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("shelvix-bench-window-" + std::to_string(GetCurrentProcessId()));
  const std::string local = (dir / "local").string();
  fs::create_directories(dir / "local" / "xs");
  shelvix::SaveLines({"小说|\\xs\\||||"}, local + "\\liblist.dat");
  shelvix::SaveLines({"武侠||wx.dat||||"}, local + "\\xs\\bktree.dat");
  shelvix::StringList lines;
  lines.reserve(static_cast<std::size_t>(records));
  for (long i = 0; i < records; ++i) {
    const std::string name = (i % 2 ? "书名" : "Book ") + std::to_string(i);
    lines.push_back(
        shelvix::CatalogRecord::OfBook(
            name, "Z:\\books\\中国历史" + std::to_string(i % 50) + "\\" + name, 100 + i % 400)
            .Line());
  }
  shelvix::SaveLines(lines, local + "\\xs\\wx.dat");

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  std::vector<double> opens, saves;
  {
    const std::string reader = dir.string();
    shelvix::app::win32::MainWindow window([reader] { return reader; });
    ShowWindow(window.handle(), SW_SHOWNOACTIVATE);
    window.SetActivePage(shelvix::app::Page::tsDirEdit);
    SetWindowTextW(window.Control("edtAddr"), shelvix::platform::Utf16(local).c_str());
    SendMessageW(window.Control("btnApplyAddress"), BM_CLICK, 0, 0);
    HWND tree = window.Control("tvDir");
    HWND grid = window.Control("sgBooks");
    HTREEITEM library = TreeView_GetRoot(tree);
    HTREEITEM category = TreeView_GetChild(tree, library);
    if (!category) throw std::runtime_error("no category in the tree");
    for (int i = 0; i < repeats; ++i) {
      // Choosing the library keeps the grid; choosing the category loads it.
      TreeView_SelectItem(tree, library);
      Clock::time_point start = Clock::now();
      TreeView_SelectItem(tree, category);
      UpdateWindow(grid);
      opens.push_back(Milliseconds(Clock::now() - start));
      if (ListView_GetItemCount(grid) != records) throw std::runtime_error("rows lost");
      start = Clock::now();
      SendMessageW(window.Control("btnSave"), BM_CLICK, 0, 0);
      saves.push_back(Milliseconds(Clock::now() - start));
    }
  }
  fs::remove_all(dir);
  std::printf("%.1f %.1f\n", Median(opens), Median(saves));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  try {
    if (argc == 4 && std::wstring(argv[1]) == L"paint") {
      BenchFirstPaint(argv[2], _wtoi(argv[3]));
    } else if (argc == 4 && std::wstring(argv[1]) == L"grid") {
      BenchGrid(_wtol(argv[2]), _wtoi(argv[3]));
    } else {
      std::fprintf(stderr,
                   "usage: shelvix-bench-window paint PROGRAM REPEATS | grid RECORDS REPEATS\n");
      return 64;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
