/*
 * Searches the text of a Wine registry file for one value and decodes it to UTF-8. The text is cut
 * into lines, a "[key]" line switches the search on or off, and inside the wanted key the names
 * are compared until one matches and its value can be read. Quoted text and hex bytes both pass
 * through the same UTF-16 writer, so surrogates are paired alike in either. The readers share a
 * position within the line, and the hex reader also moves the line index, so that the search goes
 * on after a value that spans several lines.
 */
#include "reader/wine_registry_file.h"

#include <cstddef>
#include <vector>

#include "formats/ascii_case.h"
#include "platform/registry.h"
#include "platform/unicode.h"

namespace shelvix {
namespace {

using platform::AppendUtf8;
using platform::CombineSurrogates;
using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

constexpr char32_t kReplacement = 0xFFFD;

// Turns UTF-16 code units into UTF-8, pairing surrogates; a lone surrogate
// becomes U+FFFD rather than an invalid byte sequence.
class Utf16Writer {
 public:
  explicit Utf16Writer(std::string& out) : out_(out) {}
  // A high surrogate left at the very end still gets its U+FFFD here, so the string must outlive
  // the writer.
  ~Utf16Writer() { Flush(); }

  // A high surrogate is held back until the next unit shows whether it has a partner: 0xD83D
  // writes nothing, and 0xDE00 after it writes U+1F600 as one character.
  void Unit(char16_t unit) {
    if (IsLowSurrogate(unit) && high_ != 0) {
      AppendUtf8(out_, CombineSurrogates(high_, unit));
      high_ = 0;
      return;
    }
    // The unit held back has found no partner, so its U+FFFD must go out before this unit to keep
    // the order.
    Flush();
    if (IsHighSurrogate(unit)) {
      high_ = unit;
    } else if (IsLowSurrogate(unit)) {
      AppendUtf8(out_, kReplacement);
    } else {
      AppendUtf8(out_, unit);
    }
  }
  // Bytes outside an escape are taken as the UTF-8 they are in the file.
  void Byte(char byte) {
    Flush();
    out_ += byte;
  }
  void Flush() {
    if (high_ != 0) AppendUtf8(out_, kReplacement);
    high_ = 0;
  }

 private:
  std::string& out_;
  // Zero means that nothing is held back; it is no surrogate, so the two cannot be confused.
  char16_t high_ = 0;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char16_t SimpleEscape(char c) {
  switch (c) {
    case 'a':
      return u'\a';
    case 'b':
      return u'\b';
    case 'e':
      return 0x1B;
    case 'f':
      return u'\f';
    case 'n':
      return u'\n';
    case 'r':
      return u'\r';
    case 't':
      return u'\t';
    case 'v':
      return u'\v';
    default:
      // Any other character stands for itself, which is how an escaped backslash, quote or "]"
      // loses its backslash.
      return static_cast<unsigned char>(c);
  }
}

// Decodes an escaped text that starts at `pos` and ends before the first
// unescaped `terminator`; `pos` is left after the terminator. nullopt when
// the line ends first.
std::optional<std::string> DecodeEscaped(std::string_view line, std::size_t& pos, char terminator) {
  std::string text;
  Utf16Writer writer(text);
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == terminator) {
      // Done by hand because the destructor runs only after the return value has been formed.
      writer.Flush();
      return text;
    }
    if (c != '\\') {
      writer.Byte(c);
      continue;
    }
    // The line ends inside an escape, so there is no terminator either.
    if (pos >= line.size()) return std::nullopt;
    const char escaped = line[pos++];
    if (escaped == 'x') {
      unsigned value = 0;
      int digits = 0;
      // At most four digits belong to the escape: "\x00411" is U+0041 followed by a plain "1".
      while (digits < 4 && pos < line.size() && HexDigit(line[pos]) >= 0) {
        value = value * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
        ++digits;
      }
      // "\x" without a digit stands for the letter itself.
      writer.Unit(digits == 0 ? u'x' : static_cast<char16_t>(value));
    } else if (escaped >= '0' && escaped <= '7') {
      // The first digit is already taken, so the count starts at 1: "\101" gives 1, then 8, then
      // 65, which is "A".
      unsigned value = static_cast<unsigned>(escaped - '0');
      for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
           ++digits) {
        value = value * 8 + static_cast<unsigned>(line[pos++] - '0');
      }
      writer.Unit(static_cast<char16_t>(value));
    } else {
      writer.Unit(SimpleEscape(escaped));
    }
  }
  return std::nullopt;
}

// `pos` may equal the length of `text` but not exceed it, or substr throws.
bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.substr(pos, prefix.size()) == prefix;
}

// Reads the comma-separated bytes of a hex value, following "\" line
// continuations; `index` is advanced past the continuation lines.
std::optional<std::vector<unsigned char>> ReadHexBytes(const std::vector<std::string_view>& lines,
                                                       std::size_t& index, std::size_t pos) {
  std::vector<unsigned char> bytes;
  std::string_view line = lines[index];
  while (true) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == ',')) ++pos;
    // A line that ends without "\" ends the value; a trailing comma does no harm.
    if (pos >= line.size()) return bytes;
    if (line[pos] == '\\') {
      // The caller's index moves along, so continuation lines are not searched as entries of their
      // own. A "\" on the last line makes the value unreadable.
      if (++index >= lines.size()) return std::nullopt;
      line = lines[index];
      pos = 0;
      continue;
    }
    const int high = HexDigit(line[pos]);
    if (high < 0) return std::nullopt;
    unsigned value = static_cast<unsigned>(high);
    ++pos;
    // A single digit is a byte too: "1,2" reads as 0x01 and 0x02.
    if (pos < line.size() && HexDigit(line[pos]) >= 0) value = value * 16 + HexDigit(line[pos++]);
    bytes.push_back(static_cast<unsigned char>(value));
  }
}

bool IsStringType(std::uint32_t type) {
  return type == kRegistryString || type == kRegistryExpandString;
}

// String data written as hex can carry its closing NUL: 41,00,00,00 decodes to "A" and a NUL,
// which is cut off here.
void RemoveTrailingNuls(std::string& text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
}

std::string DecodeUtf16Le(const std::vector<unsigned char>& bytes) {
  std::string text;
  {
    // The inner block ends the writer's life before the return, so that its last flush reaches the
    // text. An odd last byte is dropped by the loop.
    Utf16Writer writer(text);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      writer.Unit(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
  }
  return text;
}

// "(N):" after "str" or "hex"; `pos` is left after the colon.
std::optional<std::uint32_t> ReadTypeSuffix(std::string_view line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '(') return std::nullopt;
  ++pos;
  std::uint64_t type = 0;
  const std::size_t first = pos;
  // The number is hexadecimal, "(10):" being type 16. Eight digits fill 32 bits; a ninth is left
  // standing and fails the test for "):".
  while (pos < line.size() && HexDigit(line[pos]) >= 0 && pos - first < 8) {
    type = type * 16 + static_cast<unsigned>(HexDigit(line[pos++]));
  }
  if (pos == first || !StartsWith(line, pos, "):")) return std::nullopt;
  pos += 2;
  return static_cast<std::uint32_t>(type);
}

// The value after "=" on line `index`; nullopt when it cannot be read.
std::optional<RegistryFileValue> ReadValue(const std::vector<std::string_view>& lines,
                                           std::size_t& index, std::size_t pos) {
  const std::string_view line = lines[index];
  RegistryFileValue value;
  std::uint32_t stringType = kRegistryString;
  if (StartsWith(line, pos, "str")) {
    pos += 3;
    const auto type = ReadTypeSuffix(line, pos);
    if (!type) return std::nullopt;
    stringType = *type;
  }
  if (pos < line.size() && line[pos] == '"') {
    ++pos;
    auto text = DecodeEscaped(line, pos, '"');
    if (!text) return std::nullopt;
    value.type = stringType;
    // Text of another type is still decoded, to be sure that the line is well formed, but not
    // kept.
    if (IsStringType(value.type)) value.text = std::move(*text);
  } else if (stringType != kRegistryString) {
    return std::nullopt;  // "str(N):" without its quoted text
  } else if (StartsWith(line, pos, "dword:")) {
    value.type = 4;  // REG_DWORD; its number is never needed
  } else if (StartsWith(line, pos, "hex")) {
    pos += 3;
    value.type = 3;  // REG_BINARY
    if (pos < line.size() && line[pos] == '(') {
      const auto type = ReadTypeSuffix(line, pos);
      if (!type) return std::nullopt;
      value.type = *type;
    } else if (StartsWith(line, pos, ":")) {
      ++pos;
    } else {
      return std::nullopt;
    }
    const auto bytes = ReadHexBytes(lines, index, pos);
    if (!bytes) return std::nullopt;
    if (IsStringType(value.type)) value.text = DecodeUtf16Le(*bytes);
  } else {
    return std::nullopt;
  }
  RemoveTrailingNuls(value.text);
  return value;
}

std::vector<std::string_view> SplitIntoLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // With "<=", a text that ends in a newline yields one more empty line, which the search skips.
  // The lines are views, so the text must outlive them.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::optional<RegistryFileValue> FindRegistryFileValue(std::string_view fileText,
                                                       std::string_view keyPath,
                                                       std::string_view valueName) {
  const std::string_view wantedKey = platform::TrimKeyBackslashes(keyPath);
  const std::vector<std::string_view> lines = SplitIntoLines(fileText);
  bool inKey = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = lines[index];
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::size_t pos = 1;
      const auto key = DecodeEscaped(line, pos, ']');
      // A key line that cannot be decoded also switches the search off, so that its values are not
      // taken for those of the key before. What follows "]" is ignored.
      inKey = key && EqualsIgnoringAsciiCase(platform::TrimKeyBackslashes(*key), wantedKey);
      continue;
    }
    if (!inKey) continue;

    std::size_t pos = 0;
    std::optional<std::string> name;
    if (line.front() == '@') {
      // The default value has the empty name, so it matches an empty `valueName`.
      name = std::string();
      pos = 1;
    } else if (line.front() == '"') {
      pos = 1;
      name = DecodeEscaped(line, pos, '"');
    }
    // The "=" must follow the name directly. Lines that begin with neither "@" nor a quote have no
    // name and are passed over here.
    if (!name || pos >= line.size() || line[pos] != '=') continue;
    if (!EqualsIgnoringAsciiCase(*name, valueName)) continue;
    // An unreadable value does not end the search; a later readable line of the same name still
    // counts.
    if (auto value = ReadValue(lines, index, pos + 1)) return value;
  }
  return std::nullopt;
}

}  // namespace shelvix
