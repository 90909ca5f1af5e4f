#pragma once
// Files handled whole as lists of lines: code page 936 on disk, UTF-8 in the
// list; CR LF, LF and CR end a line. Every other byte, a NUL too, is part of
// a line: a file read and written again keeps it.

#include <string>
#include <string_view>
#include <vector>

#include "formats/string_list.h"

namespace shelvix {

// Splits decoded text into lines. LF CR is two line ends; a final line break
// adds no empty line.
StringList SplitLines(std::string_view text);

// A line as SplitLines finds it and the line end behind it (empty for a
// last line without one), both views into the text.
struct LineView {
  std::string_view text;
  std::string_view end;
};
// The lines of a text or of a file's bytes, without a copy of each: for
// large files, and for writing lines back with the ends they had. The
// bytes and their decoded text have the same lines, since CR and LF are no
// part of a code page 936 character.
std::vector<LineView> LineViews(std::string_view text);

// Every line followed by CR LF; an empty list gives an empty text.
std::string JoinLines(const StringList& lines);

// The lines of a file's bytes, and the bytes of lines, as the file holds
// them.
StringList DecodeLines(std::string_view bytes);
std::string EncodeLines(const StringList& lines);

// Throws Error("Cannot open file ...").
StringList LoadLines(const std::string& path);

// Throws Error("Cannot create file ...") or Error("Cannot write file ..."); a
// failed save leaves the old file as it was.
void SaveLines(const StringList& lines, const std::string& path);

}  // namespace shelvix
