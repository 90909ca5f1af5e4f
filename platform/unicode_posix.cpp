// POSIX: case mappings from ICU, as the C library's depend on the locale.
#include <unicode/uchar.h>

#include "platform/unicode.h"

namespace shelvix::platform {

char32_t UpperCase(char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); }

}  // namespace shelvix::platform
