// shelvix.exe as a user starts it, from a folder of its own with the reader
// in the registry: this program finds its window, types the book folder,
// presses 开始, reads the "提示" box and presses its OK, as a user would,
// from another process. Built for the program's own architecture: a 64-bit
// process cannot read the controls of a 32-bit one.

#include <gtest/gtest.h>
#include <windows.h>
// Needs the types of windows.h.
#include <commctrl.h>

#include <filesystem>
#include <functional>

#include "app/form_design.h"
#include "app/win32/dpi.h"
#include "app/win32/main_window.h"
#include "platform/fs.h"
#include "platform/utf16_win32.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace shelvix {
namespace {

using test::Gbk;
using test::ReadBytes;
using test::TempDir;

struct Found {
  DWORD process;
  std::function<bool(HWND)> wanted;
  HWND window = nullptr;
};

BOOL CALLBACK Match(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != found->process || !found->wanted(window)) return TRUE;
  found->window = window;
  return FALSE;
}

// Looks for a top-level window of the process for up to 20 seconds.
HWND WaitForWindow(DWORD process, std::function<bool(HWND)> wanted) {
  for (int tries = 0; tries < 400; ++tries) {
    Found found{process, wanted};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&found));
    if (found.window) return found.window;
    Sleep(50);
  }
  return nullptr;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Asked of the control itself: GetWindowText does not ask the windows of
// another process, and an edit keeps its text to itself.
std::string TextOf(HWND window) {
  wchar_t text[1024] = {};
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return platform::Utf8(text);
}

BOOL CALLBACK MatchId(HWND child, LPARAM data) {
  auto* found = reinterpret_cast<std::pair<int, HWND>*>(data);
  if (GetDlgCtrlID(child) != found->first) return TRUE;
  found->second = child;
  return FALSE;
}

// A control anywhere below the window, by its name in the form design.
HWND ControlOf(HWND window, std::string_view name) {
  std::pair<int, HWND> found{app::win32::MainWindow::ControlId(name), nullptr};
  EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&found));
  return found.second;
}

// The window as the design has it once shown, seen from outside: frame,
// the first tab in front, the named controls' captions, places and first
// states, and each tab sheet's order.
void ExpectAsDesigned(HWND window) {
  using namespace app;
  EXPECT_EQ(TextOf(window), kWindowDesign.caption);
  RECT frame;
  GetWindowRect(window, &frame);
  const UINT dpi = app::win32::WindowDpi(window);
  EXPECT_EQ(frame.right - frame.left, app::win32::Scale(kWindowDesign.width, dpi));
  EXPECT_EQ(frame.bottom - frame.top, app::win32::Scale(kWindowDesign.height, dpi));
  EXPECT_EQ(SendMessageW(ControlOf(window, "pcMain"), TCM_GETCURSEL, 0, 0),
            static_cast<LRESULT>(Page::tsCatalog));
  for (const ControlDesign& control : FormControls()) {
    if (control.name.empty() || control.align != Align::kNone) continue;
    SCOPED_TRACE(std::string(control.name));
    HWND handle = ControlOf(window, control.name);
    ASSERT_TRUE(handle);
    if (control.kind == ControlKind::kButton || control.kind == ControlKind::kCheckBox ||
        control.kind == ControlKind::kLink) {
      EXPECT_EQ(TextOf(handle), control.caption);
    }
    if (control.kind == ControlKind::kCheckBox) {
      EXPECT_EQ(SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED, control.checked);
    }
    if (control.kind == ControlKind::kTabSheet) continue;
    RECT place;
    GetWindowRect(handle, &place);
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&place), 2);
    const RECT designed = app::win32::ScaleRect(control.place.left, control.place.top,
                                                control.place.width, control.place.height, dpi);
    EXPECT_TRUE(EqualRect(&place, &designed));
  }
  // The first sheet is in front; its controls follow its order.
  const auto order = TabOrderOf(NameOf(Page::tsCatalog));
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    EXPECT_EQ(GetNextDlgTabItem(window, ControlOf(window, order[i]->name), FALSE),
              ControlOf(window, order[i + 1]->name))
        << order[i]->name;
  }
}

TEST(Program, StartFromTheWindowWritesTheCatalogAndRegistersItWithTheReader) {
  TempDir dir;
  dir.Pages("图书/红楼梦", 3);
  dir.Write("阅读器/local/liblist.dat", Gbk("本地图书馆|\\本地\\||||\r\n"));
  const std::string reader = dir / "阅读器";
  const std::string books = dir / "图书";
  // Started from a folder of its own, where its catalog goes.
  const std::string program = dir.MakeDirs("程序") + "\\shelvix.exe";
  std::filesystem::copy_file(test::FsPath(platform::ProgramDirectory() + "shelvix.exe"),
                             test::FsPath(program));
  // The reader is a 32-bit program: it records itself in the 32-bit view.
  ASSERT_EQ(
      test::RunShell("reg add \"HKLM\\Software\\SuperStar\\SSReader\" /v Path /t REG_SZ /d \"" +
                     reader + "\" /f /reg:32 >NUL"),
      0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring commandLine = L"\"" + platform::Utf16(program) + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &started));
  const DWORD pid = started.dwProcessId;
  HWND window =
      WaitForWindow(pid, [](HWND w) { return ClassOf(w) == L"TMainForm" && IsWindowVisible(w); });
  ASSERT_TRUE(window);
  ExpectAsDesigned(window);
  EXPECT_EQ(TextOf(ControlOf(window, "edtSSReader")), reader);

  const std::wstring folder = platform::Utf16(books);
  SendMessageW(ControlOf(window, "edtBook"), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(folder.c_str()));
  // Posted: the command runs until the box below is answered.
  PostMessageW(ControlOf(window, "Button2"), BM_CLICK, 0, 0);
  HWND notice = WaitForWindow(pid, [](HWND w) {
    return ClassOf(w) == L"#32770" && IsWindowVisible(w) && TextOf(w) == "提示";
  });
  ASSERT_TRUE(notice);
  EXPECT_EQ(TextOf(GetDlgItem(notice, 0xFFFF)), "书目整理完成！");
  PostMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
  for (int tries = 0; tries < 200 && IsWindow(notice); ++tries) Sleep(50);
  EXPECT_FALSE(IsWindow(notice));

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(started.hProcess, 20000), WAIT_OBJECT_0);
  DWORD exitCode = 1;
  GetExitCodeProcess(started.hProcess, &exitCode);
  EXPECT_EQ(exitCode, 0u);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  test::RunShell("reg delete \"HKLM\\Software\\SuperStar\\SSReader\" /f /reg:32 >NUL");

  const std::string catalog = Gbk("红楼梦|" + (dir / "图书/红楼梦") + "|3||0||\r\n");
  EXPECT_EQ(ReadBytes(dir / "程序/bkList.dat"), catalog);
  EXPECT_EQ(ReadBytes(dir / "图书/红楼梦/bookinfo.dat"),
            Gbk("[General Information]\r\n书名=红楼梦\r\n作者=Foldwren\r\n页数=3\r\nSS号=0\r\n"));
  EXPECT_EQ(ReadBytes(reader + "\\local\\书目整理\\bkList.dat"), catalog);
  EXPECT_EQ(ReadBytes(reader + "\\local\\书目整理\\bktree.dat"),
            Gbk("书目整理||bklist.dat||||\r\n"));
  EXPECT_EQ(ReadBytes(reader + "\\local\\书目整理\\name.lib"),
            Gbk("[Fields]\r\n"
                "tree=category|treefilename|listfilename|localtreetime|remotetreetime|"
                "locallisttime|remotelisttime\r\n"
                "list=bookname|url|pages|author|ssnumber|publicdate\r\n"));
  EXPECT_EQ(ReadBytes(reader + "\\local\\liblist.dat"),
            Gbk("本地图书馆|\\本地\\||||\r\n书目整理|\\书目整理\\||||\r\n"));
}

}  // namespace
}  // namespace shelvix
