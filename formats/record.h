#pragma once
// Delimited records: lines whose fields are separated by "|".

#include <string>
#include <string_view>

namespace shelvix {

inline constexpr std::string_view kFieldSeparator = "|";

// The n-th field (from 1) of a record split at every occurrence of the
// separator; empty for n outside the fields.
std::string GetField(std::string_view record, std::string_view separator, int n);

// "|" ends a field and CR or LF a line, so a field holding one of them
// cannot be read back: it splits the record or the file.
inline constexpr std::string_view kFieldBreaks = "|\r\n";

// True when `text` holds none of kFieldBreaks.
bool FieldCanHold(std::string_view text);

// `text` without its kFieldBreaks, the rest kept.
std::string WithoutFieldBreaks(std::string_view text);

}  // namespace shelvix
