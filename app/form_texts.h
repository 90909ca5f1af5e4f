#pragma once
// The fixed texts of the main window that its commands put in place.

#include <string>
#include <string_view>

namespace shelvix::app {

// What edtAddr shows until the window is first shown.
inline constexpr std::string_view kDesignTimeAddress = "E:\\_电子书籍\\local";

inline constexpr std::string_view kBookFolderPrompt = "请选择超星图书文件的路径：";
inline constexpr std::string_view kReaderFolderPrompt = "请选择SSReader安装目录的路径：";

inline constexpr std::string_view kHomePage = "https://shelvix.org/";
inline constexpr std::string_view kReportAddress = "report@shelvix.org";
inline constexpr std::string_view kReportSubject = "Shelvix报告";

// The about page's version line: the release, the project version without
// its patch number.
std::string VersionLine();

// memHelp: lines ending with CR LF, paragraphs indented by four blanks.
std::string HelpText();
// memHistory: a date line and a text line per release, CR LF between lines.
std::string HistoryText();

}  // namespace shelvix::app
