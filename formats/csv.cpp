#include "formats/csv.h"

#include <algorithm>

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
  std::vector<std::string_view> fields;
  for (const std::vector<std::string>& row : rows) {
    fields.assign(row.begin(), row.end());
    AppendCsvRow(out, fields);
  }
  return out;
}

void AppendCsvRow(std::string& out, std::span<const std::string_view> fields) {
  // A row of one empty field would be an empty line, which is no row.
  if (fields.size() == 1 && fields[0].empty()) out += "\"\"";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    AppendField(out, fields[i]);
  }
  out += "\r\n";
}

std::string CsvText(std::string bytes) {
  if (bytes.starts_with(kByteOrderMark)) return bytes.erase(0, kByteOrderMark.size());
  if (IsValidUtf8(bytes)) return bytes;
  return DecodeCp936(bytes);
}

bool CsvReader::Next() {
  const std::string_view text = text_;
  const auto atLineEnd = [&] {
    return at_ == text.size() || text[at_] == '\r' || text[at_] == '\n';
  };
  // Past one line end: CR LF, LF or CR.
  const auto skipLineEnd = [&] {
    if (at_ < text.size() && text[at_] == '\r') {
      ++at_;
      if (at_ < text.size() && text[at_] == '\n') ++at_;
    } else if (at_ < text.size() && text[at_] == '\n') {
      ++at_;
    }
    ++line_;
  };
  while (at_ < text.size() && atLineEnd()) skipLineEnd();  // empty lines
  if (at_ == text.size()) return false;
  rowLine_ = line_;
  fields_.clear();
  for (;;) {
    if (text[at_] == '"') {
      fields_.push_back(QuotedField());
      if (!atLineEnd() && text[at_] != ',') throw MalformedLine(line_, "的引号后面不是逗号或行尾");
    } else {
      const std::size_t end = std::min(text.find_first_of(",\r\n", at_), text.size());
      fields_.push_back(text.substr(at_, end - at_));
      at_ = end;
    }
    if (at_ < text.size() && text[at_] == ',') {
      ++at_;
      if (at_ == text.size()) fields_.emplace_back();  // "a," ends with an empty field
      if (at_ < text.size()) continue;
    }
    break;
  }
  skipLineEnd();
  if (columns_ == 0) columns_ = fields_.size();
  if (fields_.size() != columns_) {
    throw MalformedLine(rowLine_, "有" + std::to_string(fields_.size()) + "列，标题行有" +
                                      std::to_string(columns_) + "列");
  }
  return true;
}

// The field whose opening quote is at at_, its doubled quotes made single
// in place: what is written never passes what is read.
std::string_view CsvReader::QuotedField() {
  const std::size_t opened = line_;
  ++at_;
  const std::size_t start = at_;
  std::size_t written = at_;
  for (;;) {
    if (at_ == text_.size()) throw MalformedLine(opened, "的引号没有结束");
    const std::size_t read = at_++;
    const char c = text_[read];
    if (c == '"') {
      if (at_ == text_.size() || text_[at_] != '"') break;
      ++at_;  // of a doubled quote one stays
    } else if (c == '\n' || (c == '\r' && (at_ == text_.size() || text_[at_] != '\n'))) {
      ++line_;
    }
    if (written != read) text_[written] = c;
    ++written;
  }
  return std::string_view(text_).substr(start, written - start);
}

std::vector<CsvRow> ParseCsv(std::string_view text) {
  std::string copy(text);
  CsvReader reader(copy);
  std::vector<CsvRow> rows;
  while (reader.Next()) {
    rows.push_back({reader.Line(), {reader.Fields().begin(), reader.Fields().end()}});
  }
  return rows;
}

}  // namespace shelvix
