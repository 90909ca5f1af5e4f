/*
 * Converts through UTF-16, the form a QString holds, and passes the length along both ways, so
 * neither function relies on a terminating zero.
 */
#include "app/qt/qt_text.h"

#include "platform/unicode.h"

namespace shelvix::app {

QString Q(std::string_view utf8) {
  const std::u16string units = platform::Utf16Of<char16_t>(utf8);
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string Utf8(const QString& text) {
  return platform::Utf8Of(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size())));
}

}  // namespace shelvix::app
