#pragma once
// The texts around the two kinds of message the user sees, the same in the
// window and on the command line: a notice about an expected problem ("提示",
// OK, no icon) and the application's error box.

#include <string>
#include <string_view>

namespace shelvix {

inline constexpr std::string_view kNoticeTitle = "提示";
inline constexpr std::string_view kApplicationTitle = "Shelvix";
// The buttons of a question, titled kNoticeTitle too.
inline constexpr std::string_view kYesCaption = "是";
inline constexpr std::string_view kNoCaption = "否";
inline constexpr std::string_view kCancelCaption = "取消";

// An error's message as the error box shows it: a "." is appended when the
// message is not empty and its last character has a code above that of ".",
// unless it is the full-width or ideographic form of a mark that gets none
// ("。", "！", "，", "）" and the like): one sentence end, not two.
std::string FormatErrorBoxText(std::string_view message);

}  // namespace shelvix
