#pragma once
// The two kinds of message box a window shows: a notice about an expected
// problem and the application's error box.

#include <string>

namespace shelvix::app {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal notice titled kNoticeTitle with an OK button and no icon.
  virtual void ShowNotice(const std::string& text) = 0;
  // The error box: titled with kApplicationTitle, stop icon, OK button. The
  // text is already formatted by FormatErrorBoxText.
  virtual void ShowErrorBox(const std::string& text) = 0;
};

}  // namespace shelvix::app
