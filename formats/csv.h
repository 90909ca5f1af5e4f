#pragma once
// Comma-separated values as spreadsheets read and write them (RFC 4180):
// fields separated by ",", a field holding a comma, a quote, a line break
// or blanks at an end put in quotes with its quotes doubled, rows ended by
// CR LF. Written as UTF-8 with a byte-order mark, so that both WPS and
// Excel open Chinese right; read back from UTF-8, or from code page 936
// where a spreadsheet saved the file so.

#include <string>
#include <string_view>
#include <vector>

namespace shelvix {

struct CsvRow {
  std::size_t line = 0;  // where the row begins in the file, from 1
  std::vector<std::string> fields;
};

// The bytes of a file holding `rows`, each row's fields in order.
std::string WriteCsv(const std::vector<std::vector<std::string>>& rows);

// The text of a CSV file: after a byte-order mark, or when the bytes are
// valid UTF-8, the bytes themselves; otherwise the bytes decoded from code
// page 936.
std::string CsvText(std::string_view bytes);

// The rows of a CSV text; an empty line is no row. Throws Error naming the
// line of an unclosed quote or of text after a closing quote, and of a row
// whose fields are not as many as the first row's.
std::vector<CsvRow> ParseCsv(std::string_view text);

}  // namespace shelvix
