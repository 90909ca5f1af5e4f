#pragma once
// Comma-separated values as spreadsheets read and write them (RFC 4180):
// fields separated by ",", a field holding a comma, a quote, a line break
// or blanks at an end put in quotes with its quotes doubled, rows ended by
// CR LF. Written as UTF-8 with a byte-order mark, so that both WPS and
// Excel open Chinese right; read back from UTF-8, or from code page 936
// where a spreadsheet saved the file so.

#include <span>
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

// Appends one row of `fields` to the bytes of a CSV file that WriteCsv
// began with no rows, for files too large to hold as rows first.
void AppendCsvRow(std::string& out, std::span<const std::string_view> fields);

// The text of a CSV file: after a byte-order mark, or when the bytes are
// valid UTF-8, the bytes themselves; otherwise the bytes decoded from code
// page 936.
std::string CsvText(std::string bytes);

// The rows of a CSV text one by one, their fields as views into the text;
// an empty line is no row. A quoted field's doubled quotes are undone in
// the text itself, which is why it is the reader's to change.
class CsvReader {
 public:
  explicit CsvReader(std::string& text) : text_(text) {}

  // Moves to the next row; false after the last. Throws Error naming the
  // line of an unclosed quote or of text after a closing quote, and of a
  // row whose fields are not as many as the first row's.
  bool Next();
  // Where the current row begins in the file, from 1.
  std::size_t Line() const { return rowLine_; }
  // Valid until the next row is read.
  const std::vector<std::string_view>& Fields() const { return fields_; }

 private:
  std::string_view QuotedField();
  std::string& text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t rowLine_ = 0;
  std::size_t columns_ = 0;  // of the first row
  std::vector<std::string_view> fields_;
};

// The rows of a CSV text, all at once. Throws as CsvReader.
std::vector<CsvRow> ParseCsv(std::string_view text);

}  // namespace shelvix
