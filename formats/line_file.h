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

// The same lines, each with its line end (CR LF, LF, CR, or none for a last
// line without one): joined they are `text`. Also for the bytes of a file,
// since no byte of a code page 936 character but CR and LF is CR or LF.
std::vector<std::string_view> LinesWithEnds(std::string_view text);
// The length of the line end that closes `line`, one of LinesWithEnds.
std::size_t LineEndSize(std::string_view line);

// Every line followed by CR LF; an empty list gives an empty text.
std::string JoinLines(const StringList& lines);

// The lines of a file's bytes, and the bytes of lines, as the file holds
// them.
StringList DecodeLines(std::string_view bytes);
std::string EncodeLines(const StringList& lines);

// Throws Error("Cannot open file ...").
StringList LoadLines(const std::string& path);

}  // namespace shelvix
