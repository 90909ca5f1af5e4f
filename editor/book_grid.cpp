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
  const std::vector<std::string_view> lines = LinesWithEnds(bytes);
  BookGrid grid;
  grid.records_.reserve(lines.size());
  grid.sources_.reserve(lines.size());
  for (const std::string_view line : lines) {
    const std::size_t end = LineEndSize(line);
    grid.records_.push_back(CatalogRecord::Parse(DecodeCp936(line.substr(0, line.size() - end))));
    grid.sources_.push_back({std::string(line), static_cast<std::uint8_t>(end), false});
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

std::string BookGrid::EditedLine(std::size_t record) const {
  const Source& source = sources_[record];
  std::string line = EncodeCp936(records_[record].Line());
  // A record the last save left out and the user gave a 书名 again comes
  // back as a line of its own.
  if (source.bytes.empty()) return line.append(kNewLineEnd);
  return line.append(std::string_view(source.bytes).substr(source.bytes.size() - source.endSize));
}

std::string BookGrid::Bytes() const {
  std::string bytes;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const Source& source = sources_[i];
    if (!source.edited) {
      bytes += source.bytes;
    } else if (!records_[i].BookName().empty()) {
      bytes += EditedLine(i);
    }
  }
  return bytes;
}

void BookGrid::Written() {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Source& source = sources_[i];
    if (!source.edited) continue;
    if (records_[i].BookName().empty()) {
      // Out of the file; written again only once it has a 书名.
      source.bytes.clear();
      source.endSize = 0;
      continue;
    }
    std::string line = EditedLine(i);
    source.endSize = static_cast<std::uint8_t>(LineEndSize(line));
    source.bytes = std::move(line);
    source.edited = false;
  }
}

std::string CellText(std::string_view typed) { return WithoutFieldBreaks(typed); }

BookGrid LoadBookGrid(const std::string& path) {
  return BookGrid::FromBytes(platform::ReadWholeFile(path));
}

std::string SaveBookGrid(BookGrid& grid, const std::string& path) {
  std::string bytes = grid.Bytes();
  ReplaceKeepingBackups({{path, bytes}}, WhenUnchanged::kSave, BackupCause::kGridSave);
  grid.Written();
  return bytes;
}

}  // namespace shelvix::editor
