// The window's own dialogs, shown for real and answered from a timer that
// runs inside their modal loops: the message boxes, the folder dialog and
// the Start command's progress with "取消".

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "app/form_texts.h"
#include "app/win32/main_window.h"
#include "platform/fs.h"
#include "support/temp_dir.h"
#include "window_driver.h"

namespace shelvix::app::win32 {
namespace {

using test::OnNextTimer;
using test::Press;
using test::TempDir;
using test::ThreadWindows;

// What a dialog showed when the timer found it.
struct Seen {
  std::string title;
  std::string text;
  bool icon = false;
  bool ownerDisabled = false;
};

BOOL CALLBACK FindIcon(HWND child, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(child, name, 16);
  if (lstrcmpiW(name, L"Static") == 0 &&
      (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child) &&
      SendMessageW(child, STM_GETICON, 0, 0)) {
    *reinterpret_cast<bool*>(found) = true;
  }
  return TRUE;
}

// The first visible dialog of this thread: what it shows, then `answer`.
void AnswerDialog(HWND owner, Seen& seen, WPARAM answer) {
  for (HWND dialog : ThreadWindows(L"#32770")) {
    if (!IsWindowVisible(dialog)) continue;
    seen.title = WindowText(dialog);
    seen.text = WindowText(GetDlgItem(dialog, 0xFFFF));
    EnumChildWindows(dialog, FindIcon, reinterpret_cast<LPARAM>(&seen.icon));
    seen.ownerDisabled = !IsWindowEnabled(owner);
    PostMessageW(dialog, WM_COMMAND, answer, 0);
    return;
  }
  seen.title = "(no dialog)";
}

class Win32DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InitialiseWindowing();
    const std::string reader = dir.path();
    window = std::make_unique<MainWindow>([reader] { return reader; },
                                          [this] {
                                            // Each look moves a second on, so every folder reaches
                                            // the dialog, and takes a few milliseconds, so the
                                            // timer gets its turn.
                                            Sleep(3);
                                            return clock += std::chrono::seconds(1);
                                          });
    ShowWindow(window->handle(), SW_SHOWNOACTIVATE);
  }

  // Book folders enough for the walk to outlast the timer.
  std::string MakeBooks() {
    for (int i = 0; i < 150; ++i) dir.Pages("books/书" + std::to_string(i), 1);
    return dir / "books";
  }

  void StartOn(const std::string& books) {
    SetWindowText(window->Control("edtBook"), books);
    // Catalog into the book folder, nothing into the reader.
    SendMessageW(window->Control("cbxBKList"), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(window->Control("cbxSSReader"), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(window->Control("cbxBookinfo"), BM_SETCHECK, BST_UNCHECKED, 0);
    Press(*window, "Button2");
  }

  TempDir dir;
  StartProgress::Clock::time_point clock;
  std::unique_ptr<MainWindow> window;
};

TEST_F(Win32DialogTest, TheNoticeHasNoIconTheErrorBoxTheStopIconBothBlockTheWindow) {
  Seen notice, error;
  OnNextTimer([&] { AnswerDialog(window->handle(), notice, IDOK); });
  window->ShowNotice("目录:C:\\没有不存在！");
  OnNextTimer([&] { AnswerDialog(window->handle(), error, IDOK); });
  window->ShowErrorBox("Cannot open file C:\\x.");

  EXPECT_EQ(notice.title, kNoticeTitle);
  EXPECT_EQ(notice.text, "目录:C:\\没有不存在！");
  EXPECT_FALSE(notice.icon);
  EXPECT_TRUE(notice.ownerDisabled);
  EXPECT_EQ(error.title, kApplicationTitle);
  EXPECT_EQ(error.text, "Cannot open file C:\\x.");
  EXPECT_TRUE(error.icon);
  EXPECT_TRUE(error.ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

TEST_F(Win32DialogTest, TheFolderDialogIsTitledWithThePromptAndCancelChangesNothing) {
  SetWindowTextW(window->Control("edtBook"), L"C:\\旧");
  Seen picker;
  OnNextTimer([&] { AnswerDialog(window->handle(), picker, IDCANCEL); }, 300);
  Press(*window, "btnBook");
  EXPECT_EQ(picker.title, kBookFolderPrompt);
  EXPECT_TRUE(picker.ownerDisabled);
  EXPECT_EQ(WindowText(window->Control("edtBook")), "C:\\旧");
}

TEST_F(Win32DialogTest, CancelInTheProgressDialogStopsTheWalkAndAQueuedStartIsIgnored) {
  const std::string books = MakeBooks();
  Seen progress;
  bool secondStartIgnored = false;
  OnNextTimer([&] {
    const auto dialogs = ThreadWindows(L"ShelvixProgress");
    if (dialogs.empty()) return;
    progress.title = WindowText(dialogs[0]);
    progress.ownerDisabled = !IsWindowEnabled(window->handle());
    // A click that was waiting in the queue: the running command goes on.
    SendMessageW(window->Control("Button2"), BM_CLICK, 0, 0);
    secondStartIgnored = ThreadWindows(L"ShelvixProgress").size() == 1;
    SendMessageW(GetDlgItem(dialogs[0], IDCANCEL), BM_CLICK, 0, 0);
  });
  StartOn(books);
  EXPECT_EQ(progress.title, kApplicationTitle);
  EXPECT_TRUE(progress.ownerDisabled);
  EXPECT_TRUE(secondStartIgnored);
  // Stopped: no catalog, no message, the dialog gone and the window usable.
  EXPECT_FALSE(platform::FileExists(books + "\\bkList.dat"));
  EXPECT_TRUE(ThreadWindows(L"ShelvixProgress").empty());
  EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

TEST_F(Win32DialogTest, ClosingTheWindowDuringTheWalkCancelsItAndThenCloses) {
  const std::string books = MakeBooks();
  bool destroyed = false;
  window->destroyed = [&] { destroyed = true; };
  OnNextTimer([&] { PostMessageW(window->handle(), WM_CLOSE, 0, 0); });
  HWND handle = window->handle();
  StartOn(books);
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(platform::FileExists(books + "\\bkList.dat"));
}

TEST_F(Win32DialogTest, AWalkToItsEndClosesTheProgressBeforeTheCompletionNotice) {
  const std::string books = MakeBooks();
  Seen done;
  bool progressGone = false;
  // The notice is the first dialog of this thread; the timer fires in its
  // loop or in the progress dialog's, whichever comes.
  std::function<void()> answer = [&] {
    if (ThreadWindows(L"#32770").empty()) {
      OnNextTimer(answer);
      return;
    }
    progressGone = ThreadWindows(L"ShelvixProgress").empty();
    AnswerDialog(window->handle(), done, IDOK);
  };
  OnNextTimer(answer);
  StartOn(books);
  EXPECT_EQ(done.title, kNoticeTitle);
  EXPECT_EQ(done.text, "书目整理完成！");
  EXPECT_TRUE(progressGone);
  EXPECT_TRUE(platform::FileExists(books + "\\bkList.dat"));
}

}  // namespace
}  // namespace shelvix::app::win32
