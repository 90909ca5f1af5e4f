// Code page 936 through ICU's "windows-936" tables, which agree with Windows
// byte for byte (0x80 is "€", the user-defined areas map to the Private Use
// Area); glibc's iconv lacks about 2,100 of these mappings.

#include <unicode/ucnv.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/cp936_units.h"

namespace shelvix::platform {
namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenStrict(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU lacks the converter ") + name);
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  return converter;
}

// An ICU converter keeps state between calls, so each is used by one thread
// at a time.
class SharedConverter {
 public:
  explicit SharedConverter(const char* name) : converter_(OpenStrict(name)) {}

  long DecodeOne(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter_.get());
    const int n = ucnv_toUChars(converter_.get(), out, 4, bytes.data(),
                                static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return -1;
    if (n == 1 && !U16_IS_SURROGATE(out[0])) return out[0];
    if (n == 2 && U16_IS_LEAD(out[0]) && U16_IS_TRAIL(out[1])) {
      return U16_GET_SUPPLEMENTARY(out[0], out[1]);
    }
    return -1;
  }

  std::string EncodeOne(char32_t c) {
    std::lock_guard lock(mutex_);
    UChar in[2];
    int length = 0;
    U16_APPEND_UNSAFE(in, length, c);
    char out[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter_.get());
    const int n = ucnv_fromUChars(converter_.get(), out, sizeof out, in, length, &status);
    if (U_FAILURE(status)) return {};
    return std::string(out, n);
  }

 private:
  Converter converter_;
  std::mutex mutex_;
};

SharedConverter& Cp936() {
  static SharedConverter converter("windows-936");
  return converter;
}

}  // namespace

long DecodeCp936Unit(std::string_view bytes) { return Cp936().DecodeOne(bytes); }
std::string EncodeCp936Unit(char32_t c) { return Cp936().EncodeOne(c); }

}  // namespace shelvix::platform
