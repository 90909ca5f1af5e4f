#include "app/qt/qt_text.h"

#include "platform/unicode.h"

namespace shelvix::app {

QString Q(std::string_view utf8) {
  std::u16string units;
  units.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t start = pos;
    const long c = platform::ReadUtf8(utf8, pos);
    platform::AppendUtf16(units,
                          c < 0 ? platform::kEscapeBase + static_cast<unsigned char>(utf8[start])
                                : static_cast<char32_t>(c));
  }
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string Utf8(const QString& text) {
  std::string utf8;
  utf8.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (platform::IsHighSurrogate(unit) && i + 1 < text.size() &&
        platform::IsLowSurrogate(text[i + 1].unicode())) {
      platform::AppendUtf8(utf8, platform::CombineSurrogates(unit, text[++i].unicode()));
    } else {
      // An unpaired surrogate is an escape: the byte it carries.
      platform::AppendUtf8(utf8, unit);
    }
  }
  return utf8;
}

}  // namespace shelvix::app
