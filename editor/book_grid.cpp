#include "editor/book_grid.h"

#include "backups/replace.h"
#include "formats/codepage.h"
#include "formats/line_file.h"
#include "formats/record.h"
#include "platform/fs.h"

namespace shelvix::editor {
namespace {

constexpr std::string_view kNewLineEnd = "\r\n";

}  // namespace

BookGrid BookGrid::FromBytes(std::string_view bytes) {
  BookGrid grid;
  grid.file_ = bytes;
  // The text has the bytes' line ends, one line for one: no byte of a code
  // page 936 character but CR and LF decodes to CR or LF.
  const std::string text = DecodeCp936(grid.file_);
  const std::vector<std::string_view> lines = LinesWithEnds(text);
  const std::vector<std::string_view> lineBytes = LinesWithEnds(grid.file_);
  grid.records_.reserve(lines.size());
  grid.sources_.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    grid.records_.push_back(CatalogRecord::Parse(line.substr(0, line.size() - LineEndSize(line))));
    const std::string_view read = lineBytes[i];
    grid.sources_.push_back({static_cast<std::size_t>(read.data() - grid.file_.data()), read.size(),
                             static_cast<std::uint8_t>(LineEndSize(read)), false});
  }
  return grid;
}

bool BookGrid::SetField(std::size_t record, CatalogField field, std::string text) {
  std::string& cell = records_.at(record).Field(field);
  if (cell == text) return false;
  cell = std::move(text);
  sources_[record].edited = true;
  return true;
}

void BookGrid::SetRecord(std::size_t record, CatalogRecord edited) {
  records_.at(record) = std::move(edited);
  sources_[record].edited = true;
}

void BookGrid::RestoreField(std::size_t record, CatalogField field, std::string text, bool edited) {
  records_.at(record).Field(field) = std::move(text);
  sources_[record].edited = edited;
}

std::string_view BookGrid::LineEnd(const Source& source) const {
  // A record the last save left out and the user gave a 书名 again comes
  // back as a line of its own.
  if (source.size == 0) return kNewLineEnd;
  return std::string_view(file_).substr(source.offset + source.size - source.endSize,
                                        source.endSize);
}

std::string BookGrid::EditedLine(std::size_t record) const {
  CatalogRecord written = records_[record];
  // A field that ends in a broken character, a lone lead byte the file held
  // at the end of its line, loses that byte: before the "|" that now follows
  // it, it would take the "|" into a character and shift the fields.
  for (const CatalogField field : kCatalogFields) {
    std::string& text = written.Field(field);
    if (EndsWithLoneLeadByte(text)) text.resize(text.size() - 3);
  }
  return EncodeCp936(written.Line()).append(LineEnd(sources_[record]));
}

std::string BookGrid::Bytes() const {
  std::string bytes;
  bytes.reserve(file_.size());
  const auto append = [&bytes](std::string_view line) {
    // With the records between them left out, a line ended by a lone CR
    // and an empty one ended by LF would read back as one line: the CR gets
    // an LF of its own.
    if (bytes.ends_with('\r') && line.starts_with('\n')) bytes += '\n';
    bytes += line;
  };
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Source& source = sources_[i];
    if (!source.edited) {
      append(std::string_view(file_).substr(source.offset, source.size));
    } else if (!records_[i].BookName().empty()) {
      append(EditedLine(i));
    }
  }
  return bytes;
}

void BookGrid::Written(std::string bytes) {
  file_ = std::move(bytes);
  // Bytes() gave each record it wrote one line, in order.
  const std::vector<std::string_view> lines = LinesWithEnds(file_);
  std::size_t line = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Source& source = sources_[i];
    if (source.edited && records_[i].BookName().empty()) {
      // Out of the file; written again only once it has a 书名.
      source = {0, 0, 0, true};
      continue;
    }
    const std::string_view written = lines.at(line++);
    source = {static_cast<std::size_t>(written.data() - file_.data()), written.size(),
              static_cast<std::uint8_t>(LineEndSize(written)), false};
  }
}

std::string CellText(std::string_view typed) { return WithoutFieldBreaks(typed); }

BookGrid LoadBookGrid(const std::string& path) {
  return BookGrid::FromBytes(platform::ReadWholeFile(path));
}

std::string SaveBookGrid(BookGrid& grid, const std::string& path) {
  std::string bytes = grid.Bytes();
  ReplaceKeepingBackups({{path, bytes}}, WhenUnchanged::kSave, BackupCause::kGridSave);
  grid.Written(bytes);
  return bytes;
}

}  // namespace shelvix::editor
