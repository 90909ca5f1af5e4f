// The window's own dialogs, shown for real and answered from a timer that
// runs inside their modal loops: the message boxes, the folder dialog and
// the Start command's progress with "取消".

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>

#include "app/form_texts.h"
#include "app/win32/check_dialog.h"
#include "app/win32/dpi.h"
#include "app/win32/main_window.h"
#include "app/win32/message_boxes.h"
#include "app/win32/progress_dialog.h"
#include "app/win32/restore_dialog.h"
#include "formats/message_texts.h"
#include "platform/fs.h"
#include "platform/utf16_win32.h"
#include "support/temp_dir.h"
#include "window_driver.h"

namespace shelvix::app::win32 {
namespace {

using test::OnNextTimer;
using test::PlaceInParent;
using test::Press;
using test::TempDir;
using test::ThreadWindows;

// A control's font as the tests compare it with the window's.
struct FontSeen {
  std::wstring face;
  int charSet = -1;
  int height = 0;
};

FontSeen FontOf(HWND control) {
  LOGFONTW font{};
  FontSeen seen;
  if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
                 &font)) {
    seen = {font.lfFaceName, font.lfCharSet, static_cast<int>(font.lfHeight)};
  }
  return seen;
}

// Whether the control's text, broken into lines at its width, fits its height.
bool TextFits(HWND control) {
  const std::wstring text = WindowTextW(control);
  RECT room;
  GetClientRect(control, &room);
  RECT needed = {0, 0, room.right, 0};
  HDC dc = GetDC(control);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  return needed.bottom <= room.bottom && needed.right <= room.right;
}

// What a dialog showed when the timer found it.
struct Seen {
  std::string title;
  std::string text;
  bool icon = false;
  bool ownerDisabled = false;
  FontSeen textFont;
  FontSeen buttonFont;
  bool textFits = false;
};

// The window's font, as the design has it at the window's dpi.
void ExpectWindowFont(const FontSeen& font, HWND window) {
  EXPECT_EQ(font.face, platform::Utf16(kWindowDesign.fontFamily));
  EXPECT_EQ(font.charSet, GB2312_CHARSET);
  EXPECT_EQ(font.height, -Scale(kWindowDesign.fontPixelHeight, WindowDpi(window)));
}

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
    HWND text = GetDlgItem(dialog, 0xFFFF);
    seen.text = WindowText(text);
    seen.textFont = FontOf(text);
    seen.buttonFont = FontOf(GetDlgItem(dialog, IDOK));
    seen.textFits = TextFits(text);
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
  Seen notice, error, longNotice;
  OnNextTimer([&] { AnswerDialog(window->handle(), notice, IDOK); });
  window->ShowNotice("目录:C:\\没有不存在！");
  OnNextTimer([&] { AnswerDialog(window->handle(), error, IDOK); });
  window->ShowErrorBox("Cannot open file C:\\x.");
  // Several lines in the window's font, which is wider than the system's.
  std::string lines;
  for (int i = 0; i < 6; ++i) lines += "目录:C:\\图书\\第" + std::to_string(i) + "卷不存在！\r\n";
  OnNextTimer([&] { AnswerDialog(window->handle(), longNotice, IDOK); });
  window->ShowNotice(lines + "本软件为自由软件，可以自由使用、复制和传播，但不提供任何担保。" +
                     "本软件为自由软件，可以自由使用、复制和传播，但不提供任何担保。");

  // Text and button in the window's font, and the text has room for it.
  for (const Seen* box : {&notice, &error, &longNotice}) {
    ExpectWindowFont(box->textFont, window->handle());
    ExpectWindowFont(box->buttonFont, window->handle());
    EXPECT_TRUE(box->textFits) << box->text;
  }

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

// The default button as a message box marks it: the dialog's default, or
// the button's own style, which is what Enter presses (Wine's boxes may not
// have the focus on it yet when a timer looks).
bool IsDefaultButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)) == id ||
         (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ||
         GetFocus() == button;
}

// "提示" with 是 and 否, 否 the default: Enter says no.
TEST_F(Win32DialogTest, TheQuestionBoxSaysYesOrNoWithNoTheDefault) {
  for (const bool yes : {false, true}) {
    Seen question;
    std::string yesCaption;
    std::string noCaption;
    bool noIsDefault = false;
    OnNextTimer([&] {
      for (HWND dialog : ThreadWindows(L"#32770")) {
        if (!IsWindowVisible(dialog)) continue;
        yesCaption = WindowText(GetDlgItem(dialog, IDYES));
        noCaption = WindowText(GetDlgItem(dialog, IDNO));
        noIsDefault = IsDefaultButton(dialog, IDNO);
      }
      AnswerDialog(window->handle(), question, yes ? IDYES : IDNO);
    });
    EXPECT_EQ(window->AskYesNo("仍要替换这个书目吗？"), yes);
    EXPECT_EQ(question.title, kNoticeTitle);
    EXPECT_EQ(question.text, "仍要替换这个书目吗？");
    EXPECT_FALSE(question.icon);
    EXPECT_TRUE(question.ownerDisabled);
    EXPECT_EQ(yesCaption, kYesCaption);
    EXPECT_EQ(noCaption, kNoCaption);
    EXPECT_TRUE(noIsDefault);
  }
}

// "提示" with 是, 否 and 取消, 是 the default; each answers as itself.
TEST_F(Win32DialogTest, TheThreeWayQuestionBoxAnswersEachButton) {
  for (const auto& [button, answer] : {std::pair{IDYES, Answer::kYes}, std::pair{IDNO, Answer::kNo},
                                       std::pair{IDCANCEL, Answer::kCancel}}) {
    Seen question;
    std::string cancelCaption;
    bool yesIsDefault = false;
    OnNextTimer([&, button = button] {
      for (HWND dialog : ThreadWindows(L"#32770")) {
        if (!IsWindowVisible(dialog)) continue;
        cancelCaption = WindowText(GetDlgItem(dialog, IDCANCEL));
        yesIsDefault = IsDefaultButton(dialog, IDYES);
      }
      AnswerDialog(window->handle(), question, static_cast<WPARAM>(button));
    });
    EXPECT_EQ(window->AskYesNoCancel("是否保留这些编辑？"), answer);
    EXPECT_EQ(question.title, kNoticeTitle);
    EXPECT_EQ(question.text, "是否保留这些编辑？");
    EXPECT_FALSE(question.icon);
    EXPECT_EQ(cancelCaption, kCancelCaption);
    EXPECT_TRUE(yesIsDefault);
  }
}

// The restore dialog lists the rows, the first chosen, and answers the row
// chosen for "恢复", none for "取消".
TEST_F(Win32DialogTest, TheRestoreDialogAnswersTheChosenRow) {
  for (const WPARAM answer : {WPARAM{IDOK}, WPARAM{IDCANCEL}}) {
    std::string title;
    std::vector<std::string> rows;
    std::string restoreCaption;
    LRESULT firstChosen = LB_ERR;
    bool ownerDisabled = false;
    RECT client{}, listPlace{}, restorePlace{}, cancelPlace{};
    OnNextTimer([&] {
      for (HWND dialog : ThreadWindows(RestoreDialog::kClassName)) {
        if (!IsWindowVisible(dialog)) continue;
        GetClientRect(dialog, &client);
        listPlace = PlaceInParent(GetDlgItem(dialog, RestoreDialog::kListId));
        restorePlace = PlaceInParent(GetDlgItem(dialog, IDOK));
        cancelPlace = PlaceInParent(GetDlgItem(dialog, IDCANCEL));
        title = WindowText(dialog);
        restoreCaption = WindowText(GetDlgItem(dialog, IDOK));
        HWND list = GetDlgItem(dialog, RestoreDialog::kListId);
        for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
          std::wstring row(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                           L'\0');
          SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
          rows.push_back(platform::Utf8(row.c_str()));
        }
        firstChosen = SendMessageW(list, LB_GETCURSEL, 0, 0);
        ownerDisabled = !IsWindowEnabled(window->handle());
        SendMessageW(list, LB_SETCURSEL, 1, 0);
        PostMessageW(dialog, WM_COMMAND, answer, 0);
      }
    });
    HWND tree = window->Control("tvDir");
    SetFocus(tree);
    const std::optional<std::size_t> chosen = window->ChooseBackup(
        {"2026-12-18 23:52:52 UTC    12本书", "2026-12-17 08:00:00 UTC    3本书"});
    // The keys go where they went before, as Ctrl+F for the find bar.
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(chosen, answer == IDOK ? std::optional<std::size_t>(1) : std::nullopt);
    EXPECT_EQ(title, kRestoreDialogDesign.caption);
    EXPECT_EQ(restoreCaption, kRestoreDialogDesign.restoreCaption);
    EXPECT_EQ(rows, (std::vector<std::string>{"2026-12-18 23:52:52 UTC    12本书",
                                              "2026-12-17 08:00:00 UTC    3本书"}));
    EXPECT_EQ(firstChosen, 0);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(window->handle()));
    // The buttons under the list's right end, all inside the margin.
    EXPECT_GT(listPlace.left, 0);
    EXPECT_GT(listPlace.bottom - listPlace.top, 0);
    EXPECT_LT(listPlace.bottom, restorePlace.top);
    EXPECT_EQ(restorePlace.top, cancelPlace.top);
    EXPECT_LT(restorePlace.right, cancelPlace.left);
    EXPECT_EQ(cancelPlace.right, listPlace.right);
    EXPECT_LT(cancelPlace.right, client.right);
    EXPECT_LT(cancelPlace.bottom, client.bottom);
  }
}

// The check's result dialog lists the result's rows, and reports the row
// chosen and its buttons to the form until "关闭".
TEST_F(Win32DialogTest, TheCheckDialogReportsTheChosenRowAndItsButtons) {
  CollectionCheck check;
  check.totals.books = 2;
  check.problems.push_back(
      {ProblemKind::kMissingPages, "C:\\b\\A", "甲", "missing 2", "缺2", std::nullopt});
  check.counts[0] = 1;
  const CheckResult result(std::move(check));
  struct Recorder : CheckResultEvents {
    void RowChosen(std::size_t row) override { events.push_back("chosen " + std::to_string(row)); }
    void ExportClick() override { events.push_back("export"); }
    void OpenFolderClick(std::optional<std::size_t> row) override {
      events.push_back("open " + (row ? std::to_string(*row) : std::string("none")));
    }
    std::vector<std::string> events;
  } recorder;
  std::string title;
  std::vector<std::string> rows;
  bool ownerDisabled = false;
  OnNextTimer([&] {
    for (HWND dialog : ThreadWindows(CheckDialog::kClassName)) {
      if (!IsWindowVisible(dialog)) continue;
      title = WindowText(dialog);
      HWND list = GetDlgItem(dialog, CheckDialog::kListId);
      for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
        std::wstring row(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                         L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
        rows.push_back(platform::Utf8(row.c_str()));
      }
      ownerDisabled = !IsWindowEnabled(window->handle());
      SendMessageW(dialog, WM_COMMAND, CheckDialog::kOpenFolderId, 0);  // nothing chosen
      SendMessageW(list, LB_SETCURSEL, 1, 0);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CheckDialog::kListId, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(list));
      SendMessageW(dialog, WM_COMMAND, CheckDialog::kOpenFolderId, 0);
      SendMessageW(dialog, WM_COMMAND, CheckDialog::kExportId, 0);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  });
  window->ShowCheckResult(result, recorder);
  EXPECT_EQ(title, kCheckDialogDesign.caption);
  EXPECT_EQ(rows, (std::vector<std::string>{"缺页（1）", "    甲：缺2"}));
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"open none", "chosen 1", "open 1", "export"}));
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

TEST_F(Win32DialogTest, ABoxInAFontLargerThanTheSystemsGrowsToShowAllOfItsText) {
  // As at a higher dpi, or where the system's message font is small.
  const Font large = MakeFont({.height = 24}, WindowDpi(window->handle()));
  std::string lines;
  for (int i = 0; i < 4; ++i) lines += "目录:C:\\图书\\第" + std::to_string(i) + "卷不存在！\r\n";
  Seen box;
  FontSeen largeFont;
  RECT frame{}, button{};
  OnNextTimer([&] {
    for (HWND dialog : ThreadWindows(L"#32770")) {
      GetWindowRect(dialog, &frame);
      GetWindowRect(GetDlgItem(dialog, IDOK), &button);
    }
    AnswerDialog(window->handle(), box, IDOK);
  });
  ShowNoticeBox(window->handle(), lines, large.get());
  EXPECT_EQ(box.textFont.height, FontOf(window->Control("Button2")).height * 2);
  EXPECT_TRUE(box.textFits);
  // The button moved down with the text and stays inside the frame.
  EXPECT_LT(button.bottom, frame.bottom);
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
  std::string cancelCaption, folder;
  FontSeen folderFont;
  int width = 0, folderWidth = 0;
  bool secondStartIgnored = false;
  OnNextTimer([&] {
    const auto dialogs = ThreadWindows(L"ShelvixProgress");
    if (dialogs.empty()) return;
    progress.title = WindowText(dialogs[0]);
    progress.ownerDisabled = !IsWindowEnabled(window->handle());
    cancelCaption = WindowText(GetDlgItem(dialogs[0], IDCANCEL));
    // The summary's line, then the folder's.
    HWND summary = GetWindow(dialogs[0], GW_CHILD);
    progress.text = WindowText(summary);
    HWND folderLine = GetWindow(summary, GW_HWNDNEXT);
    folder = WindowText(folderLine);
    folderFont = FontOf(folderLine);
    RECT client, line;
    GetClientRect(dialogs[0], &client);
    GetClientRect(folderLine, &line);
    width = client.right;
    folderWidth = line.right;
    // A click that was waiting in the queue: the running command goes on.
    SendMessageW(window->Control("Button2"), BM_CLICK, 0, 0);
    secondStartIgnored = ThreadWindows(L"ShelvixProgress").size() == 1;
    SendMessageW(GetDlgItem(dialogs[0], IDCANCEL), BM_CLICK, 0, 0);
  });
  StartOn(books);
  EXPECT_EQ(progress.title, kProgressDialogDesign.caption);
  EXPECT_EQ(cancelCaption, kProgressDialogDesign.cancelCaption);
  // The form's summary, whatever the walk had counted by then.
  const auto withoutDigits = [](std::string text) {
    std::erase_if(text, [](char c) { return c >= '0' && c <= '9'; });
    return text;
  };
  EXPECT_EQ(withoutDigits(progress.text), withoutDigits(ProgressSummary({})));
  EXPECT_NE(progress.text, ProgressSummary({}));
  EXPECT_TRUE(folder.starts_with(books)) << folder;
  ExpectWindowFont(folderFont, window->handle());
  const UINT dpi = WindowDpi(window->handle());
  EXPECT_GE(width, Scale(kProgressDialogDesign.width, dpi));
  EXPECT_EQ(folderWidth, Scale(kProgressDialogDesign.folderWidth, dpi));
  EXPECT_TRUE(progress.ownerDisabled);
  EXPECT_TRUE(secondStartIgnored);
  // Stopped: no catalog, no message, the dialog gone and the window usable.
  EXPECT_FALSE(platform::FileExists(books + "\\bkList.dat"));
  EXPECT_TRUE(ThreadWindows(L"ShelvixProgress").empty());
  EXPECT_TRUE(IsWindowEnabled(window->handle()));
}

TEST_F(Win32DialogTest, TheProgressDialogHasTheProgramsIconAndAppearsPainted) {
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window->handle(), GCLP_HICON));
  ASSERT_TRUE(icon);
  const Font font = MakeFont({}, WindowDpi(window->handle()));
  ProgressDialog dialog(window->handle(), font.get(), WindowDpi(window->handle()));
  dialog.Show("已找到 1 本书，已读 2 个文件夹", "C:\\图书\\红楼梦");
  // No message has been handled since: what shows was painted as it came.
  EXPECT_TRUE(IsWindowVisible(dialog.handle()));
  EXPECT_FALSE(GetUpdateRect(dialog.handle(), nullptr, FALSE));
  for (HWND child = GetWindow(dialog.handle(), GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE)) << WindowText(child);
  }
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog.handle(), WM_GETICON, ICON_BIG, 0)), icon);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(dialog.handle(), WM_GETICON, ICON_SMALL, 0)),
            icon);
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
