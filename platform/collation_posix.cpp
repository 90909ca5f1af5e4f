// POSIX: ICU's collator for "zh", whose default order is pinyin, with the
// scripts in the root order, as Windows has them for zh-CN: digits, then
// Latin, then Chinese (ICU's "zh" puts Chinese before every other script).
#include <unicode/ucol.h>

#include <memory>

#include "platform/collation.h"
#include "platform/unicode.h"

namespace shelvix::platform {
namespace {

struct CollatorCloser {
  void operator()(UCollator* collator) const { ucol_close(collator); }
};

// Opened once per thread: opening costs far more than a key.
UCollator* ChineseCollator() {
  thread_local const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* opened = ucol_open("zh", &status);
    const int32_t rootOrder[] = {UCOL_REORDER_CODE_NONE};
    if (U_SUCCESS(status)) ucol_setReorderCodes(opened, rootOrder, 1, &status);
    if (U_FAILURE(status)) {
      ucol_close(opened);
      opened = nullptr;
    }
    return std::unique_ptr<UCollator, CollatorCloser>(opened);
  }();
  return collator.get();
}

}  // namespace

std::string ChineseSortKey(std::string_view utf8) {
  UCollator* collator = ChineseCollator();
  if (!collator) return std::string(utf8);
  // Kept from call to call: a sort makes a key for every record.
  thread_local std::u16string units;
  thread_local std::string key;
  units.clear();
  AppendUtf16Of(units, utf8);
  if (key.size() < units.size() * 4 + 16) key.resize(units.size() * 4 + 16);
  for (;;) {
    const int32_t length =
        ucol_getSortKey(collator, units.data(), static_cast<int32_t>(units.size()),
                        reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (length <= static_cast<int32_t>(key.size())) {
      // The key ends with a NUL byte of its own, which orders nothing.
      return key.substr(0, length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
    }
    key.resize(static_cast<std::size_t>(length));
  }
}

}  // namespace shelvix::platform
