#pragma once
// The two kinds of message the user sees: a notice about an expected problem
// ("提示", OK, no icon) and the application's error box.

#include <string>
#include <string_view>

namespace shelvix {

inline constexpr std::string_view kNoticeTitle = "提示";
inline constexpr std::string_view kApplicationTitle = "Shelvix";

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal notice titled "提示" with an OK button and no icon.
  virtual void ShowNotice(const std::string& text) = 0;
  // The error box: titled with the application title, stop icon, OK button.
  // The text is already formatted by FormatErrorBoxText.
  virtual void ShowErrorBox(const std::string& text) = 0;
};

// An error's message as the error box shows it: a "." is appended when the
// message is not empty and its last character has a code above that of ".".
std::string FormatErrorBoxText(std::string_view message);

}  // namespace shelvix
