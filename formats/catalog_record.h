#pragma once
// A catalog record: one book of a catalog file, its six fields named by the
// field list's "list=" line, each followed by "|". Other tools write records
// with fewer fields or with more text behind the sixth; a record keeps that
// text, so that a record read and written again loses nothing.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shelvix {

// The fields in the order a record holds them, which is also the order of
// the grid's columns.
enum class CatalogField : std::size_t { bookName, url, pages, author, ssNumber, publicDate };

inline constexpr std::size_t kCatalogFieldCount = 6;
inline constexpr std::array<CatalogField, kCatalogFieldCount> kCatalogFields = {
    CatalogField::bookName, CatalogField::url,      CatalogField::pages,
    CatalogField::author,   CatalogField::ssNumber, CatalogField::publicDate};

// The six fields of a catalog line and the text behind the sixth field's
// "|", as views into the line: a record read without a copy of it.
struct CatalogLineFields {
  std::array<std::string_view, kCatalogFieldCount> fields;
  std::string_view rest;

  std::string_view Field(CatalogField field) const {
    return fields[static_cast<std::size_t>(field)];
  }
  // The fields of a line in order; fields the line lacks are empty.
  static CatalogLineFields Of(std::string_view line);
};

class CatalogRecord {
 public:
  CatalogRecord() = default;
  // The six fields in order, nothing behind them.
  CatalogRecord(std::string bookName, std::string url, std::string pages, std::string author,
                std::string ssNumber, std::string publicDate);

  // The record the scan writes for a book folder: its name, url and page
  // count; the author and date empty, the SS number unknown.
  static CatalogRecord OfBook(std::string_view name, std::string_view url, long long pageCount);

  // The fields of a line in order; fields the line lacks are empty, and the
  // text behind the sixth field's "|" is kept as it stands.
  static CatalogRecord Parse(std::string_view line);
  explicit CatalogRecord(const CatalogLineFields& line);
  // One field of a line, as Parse reads it, without copying the others.
  static std::string_view FieldOf(std::string_view line, CatalogField field);

  const std::string& Field(CatalogField field) const {
    return fields_[static_cast<std::size_t>(field)];
  }
  std::string& Field(CatalogField field) { return fields_[static_cast<std::size_t>(field)]; }

  const std::string& BookName() const { return Field(CatalogField::bookName); }
  const std::string& Url() const { return Field(CatalogField::url); }
  const std::string& Pages() const { return Field(CatalogField::pages); }
  const std::string& Author() const { return Field(CatalogField::author); }
  const std::string& SsNumber() const { return Field(CatalogField::ssNumber); }
  const std::string& PublicDate() const { return Field(CatalogField::publicDate); }
  // What stood behind the sixth field's "|"; empty for a record of six
  // fields or fewer.
  const std::string& Rest() const { return rest_; }

  // Every field followed by "|", then Rest(): a line that Parse read gives
  // back the same bytes when it had six fields or more, each closed by "|",
  // and six fields when it had fewer.
  std::string Line() const;

  bool operator==(const CatalogRecord&) const = default;

 private:
  std::array<std::string, kCatalogFieldCount> fields_;
  std::string rest_;
};

using CatalogRecords = std::vector<CatalogRecord>;

}  // namespace shelvix
