// Linux: error codes are errno values; the GNU strerror_r gives their text.

#include <cstring>

#include "platform/error.h"

namespace shelvix::platform {

std::string SystemErrorText(int code) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return TrimSystemText(text);
}

}  // namespace shelvix::platform
