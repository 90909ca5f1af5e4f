#include "formats/catalog_record.h"

#include "formats/reader_files.h"
#include "formats/record.h"

namespace shelvix {

CatalogRecord::CatalogRecord(std::string bookName, std::string url, std::string pages,
                             std::string author, std::string ssNumber, std::string publicDate)
    : fields_{std::move(bookName), std::move(url),      std::move(pages),
              std::move(author),   std::move(ssNumber), std::move(publicDate)} {}

CatalogRecord CatalogRecord::OfBook(std::string_view name, std::string_view url,
                                    long long pageCount) {
  return CatalogRecord(std::string(name), std::string(url), std::to_string(pageCount), "",
                       std::string(kUnknownSsNumber), "");
}

CatalogLineFields CatalogLineFields::Of(std::string_view line) {
  // One pass over the line, for catalogs of many thousand records.
  CatalogLineFields split;
  for (std::string_view& field : split.fields) {
    const std::size_t end = line.find(kFieldSeparator);
    field = line.substr(0, end);
    if (end == std::string_view::npos) return split;
    line.remove_prefix(end + kFieldSeparator.size());
  }
  split.rest = line;
  return split;
}

CatalogRecord::CatalogRecord(const CatalogLineFields& line) : rest_(line.rest) {
  for (std::size_t i = 0; i < kCatalogFieldCount; ++i) fields_[i].assign(line.fields[i]);
}

CatalogRecord CatalogRecord::Parse(std::string_view line) {
  return CatalogRecord(CatalogLineFields::Of(line));
}

std::string_view CatalogRecord::FieldOf(std::string_view line, CatalogField field) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(field); ++i) {
    const std::size_t end = line.find(kFieldSeparator);
    if (end == std::string_view::npos) return {};
    line.remove_prefix(end + kFieldSeparator.size());
  }
  return line.substr(0, line.find(kFieldSeparator));
}

std::string CatalogRecord::Line() const {
  std::size_t size = rest_.size() + fields_.size() * kFieldSeparator.size();
  for (const std::string& field : fields_) size += field.size();
  std::string line;
  line.reserve(size);
  for (const std::string& field : fields_) line.append(field).append(kFieldSeparator);
  line.append(rest_);
  return line;
}

}  // namespace shelvix
