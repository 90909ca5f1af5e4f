#pragma once
// The kinds of message box a window shows: a notice about an expected
// problem, a question, and the application's error box.

#include <string>

namespace shelvix::app {

enum class Answer { kYes, kNo, kCancel };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal notice titled kNoticeTitle with an OK button and no icon.
  virtual void ShowNotice(const std::string& text) = 0;
  // A modal question titled kNoticeTitle with the buttons "是" and "否", "否"
  // the default (Enter chooses it), and no icon; true for "是".
  virtual bool AskYesNo(const std::string& text) = 0;
  // The same with a third button, "取消": "是" the default, "取消" what
  // Escape or closing the box answers.
  virtual Answer AskYesNoCancel(const std::string& text) = 0;
  // The error box: titled with kApplicationTitle, stop icon, OK button. The
  // text is already formatted by FormatErrorBoxText.
  virtual void ShowErrorBox(const std::string& text) = 0;
};

}  // namespace shelvix::app
