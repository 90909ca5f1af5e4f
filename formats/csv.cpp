/*
 * Turns rows of strings into the bytes of a CSV file, and such bytes back into rows. Reading takes
 * two calls: CsvText settles the encoding and drops the byte-order mark, then ParseCsv walks the
 * text once with an index and a line counter. Without the first call a mark would end up in the
 * first field. The quotes AppendField puts around a field are taken off again by ParseCsv, so
 * commas, quotes and line breaks in it survive the round trip.
 */
#include "formats/csv.h"

#include "formats/codepage.h"
#include "platform/error.h"
#include "platform/unicode.h"

namespace shelvix {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool NeedsQuotes(std::string_view field) {
  if (field.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  // A spreadsheet trims blanks at the ends of a field that is not quoted.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return !field.empty() && (blank(field.front()) || blank(field.back()));
}

void AppendField(std::string& out, std::string_view field) {
  if (!NeedsQuotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    // ParseCsv ends a field at a lone quote, so one inside is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Strictly valid UTF-8: no encoded surrogates, which no spreadsheet writes.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const long c = platform::ReadUtf8(bytes, pos);
    if (c < 0 || platform::IsSurrogate(static_cast<char32_t>(c))) return false;
  }
  return true;
}

Error MalformedLine(std::size_t line, std::string_view what) {
  return Error("CSV文件第" + std::to_string(line) + "行" + std::string(what));
}

}  // namespace

std::string WriteCsv(const std::vector<std::vector<std::string>>& rows) {
  std::string out(kByteOrderMark);
  for (const std::vector<std::string>& row : rows) {
    // A row of one empty field would be an empty line, which is no row.
    if (row.size() == 1 && row[0].empty()) out += "\"\"";
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ',';
      AppendField(out, row[i]);
    }
    out += "\r\n";
  }
  return out;
}

std::string CsvText(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) return std::string(bytes.substr(kByteOrderMark.size()));
  // UTF-8 has to be tried first: DecodeCp936 accepts any bytes, so it could not tell that a file
  // was UTF-8.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return DecodeCp936(bytes);
}

std::vector<CsvRow> ParseCsv(std::string_view text) {
  std::vector<CsvRow> rows;
  std::size_t line = 1;
  std::size_t i = 0;
  const auto atLineEnd = [&] { return i == text.size() || text[i] == '\r' || text[i] == '\n'; };
  // Past one line end: CR LF, LF or CR.
  const auto skipLineEnd = [&] {
    if (i < text.size() && text[i] == '\r') {
      ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (i < text.size() && text[i] == '\n') {
      ++i;
    }
    ++line;
  };
  while (i < text.size()) {
    if (atLineEnd()) {  // an empty line
      skipLineEnd();
      continue;
    }
    // The reference holds through the loop below, as rows grows again only at the next row.
    CsvRow& row = rows.emplace_back();
    row.line = line;
    for (;;) {
      std::string& field = row.fields.emplace_back();
      if (i < text.size() && text[i] == '"') {
        // A quoted field may span lines, so the line of its opening quote is kept for the error.
        const std::size_t opened = line;
        ++i;
        for (;;) {
          if (i == text.size()) throw MalformedLine(opened, "的引号没有结束");
          const char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              field += '"';
              ++i;
              continue;
            }
            break;
          }
          // CR LF counts once, at its LF; a CR counts by itself only when no LF follows. Here i is
          // already past c.
          if (c == '\n' || (c == '\r' && (i == text.size() || text[i] != '\n'))) ++line;
          field += c;
        }
        if (!atLineEnd() && text[i] != ',') throw MalformedLine(line, "的引号后面不是逗号或行尾");
      } else {
        const std::size_t end = text.find_first_of(",\r\n", i);
        field.assign(text.substr(i, end == std::string_view::npos ? end : end - i));
        i = end == std::string_view::npos ? text.size() : end;
      }
      if (i < text.size() && text[i] == ',') {
        // A comma promises one more field, even at the end of the text: "a," gives "a" and an
        // empty field.
        ++i;
        continue;
      }
      break;
    }
    skipLineEnd();
    // The first row is compared with itself, and so sets the width for the rest.
    if (row.fields.size() != rows.front().fields.size()) {
      throw MalformedLine(row.line, "有" + std::to_string(row.fields.size()) + "列，标题行有" +
                                        std::to_string(rows.front().fields.size()) + "列");
    }
  }
  return rows;
}

}  // namespace shelvix
