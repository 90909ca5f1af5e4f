// Windows: the command line comes from GetCommandLineW; a console takes
// UTF-16 through WriteConsoleW whatever its code page, anything else the
// UTF-8 bytes unchanged.

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <memory>
#include <ostream>
#include <streambuf>

#include "platform/console.h"
#include "platform/utf16_win32.h"

namespace shelvix::platform {
namespace {

// Length of the longest prefix that does not end inside a UTF-8 sequence.
std::size_t CompleteSequences(const std::string& text) {
  std::size_t end = text.size();
  // A sequence has at most four bytes, so a cut-off one shows its lead byte among the last three.
  // If those are all continuation bytes, the whole text counts as complete.
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) != 0x80) {
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      // For a text ending in E4 BD, the lead E4 is found at back = 2 but announces 3 bytes, so
      // both bytes are left out.
      if (length > back) end = text.size() - back;
      break;
    }
  }
  return end;
}

// Sets no put area, so characters arrive through overflow and strings through xsputn. Both collect
// in pending_ until a newline, a flush or destruction calls sync.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(DWORD which) : handle_(::GetStdHandle(which)) {
    DWORD mode = 0;
    // GetConsoleMode fails on a pipe or file handle, which tells the two kinds of output apart.
    isConsole_ = ::GetConsoleMode(handle_, &mode) != 0;
  }
  ~ConsoleBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (c == '\n') sync();
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize n) override {
    pending_.append(text, static_cast<std::size_t>(n));
    if (pending_.find('\n') != std::string::npos) sync();
    return n;
  }

  int sync() override {
    const std::size_t end = isConsole_ ? CompleteSequences(pending_) : pending_.size();
    if (end == 0) return 0;
    bool written;
    if (isConsole_) {
      const std::wstring wide = Utf16(std::string_view(pending_).substr(0, end));
      DWORD n = 0;
      written =
          ::WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr) != 0;
    } else {
      DWORD n = 0;
      written = ::WriteFile(handle_, pending_.data(), static_cast<DWORD>(end), &n, nullptr) != 0 &&
                n == end;
    }
    // Erased even after a failed write, so that text is not tried again. On a console, the start
    // of an unfinished sequence stays for the next call to complete.
    pending_.erase(0, end);
    return written ? 0 : -1;
  }

 private:
  HANDLE handle_;
  bool isConsole_ = false;
  std::string pending_;
};

struct LocalFreer {
  void operator()(wchar_t** p) const { ::LocalFree(p); }
};

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
  int count = 0;
  // The array and its strings are one block, so a single LocalFree releases them all.
  std::unique_ptr<wchar_t*, LocalFreer> wide(::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide.get()[i]));
  return args;
}

std::ostream& StandardOutput() {
  // Declared before the stream, so it is destroyed after the stream that points to it.
  static ConsoleBuffer buffer(STD_OUTPUT_HANDLE);
  static std::ostream stream(&buffer);
  return stream;
}

std::ostream& StandardError() {
  static ConsoleBuffer buffer(STD_ERROR_HANDLE);
  static std::ostream stream(&buffer);
  return stream;
}

}  // namespace shelvix::platform
