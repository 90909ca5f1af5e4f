#pragma once
// Text between the form's UTF-8 and Qt's strings. A byte that is no valid
// text (an invalid byte of a catalog, of a file name) travels inside as an
// escape (platform/unicode.h); in a QString it is one unpaired surrogate,
// drawn as one mark and given back as the same byte, as the Windows window
// carries it in its UTF-16.

#include <QString>
#include <string>
#include <string_view>

namespace shelvix::app {

QString Q(std::string_view utf8);
std::string Utf8(const QString& text);

}  // namespace shelvix::app
