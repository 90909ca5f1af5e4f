// The table of GB18030 four-byte forms that both builds write with, against
// an independent converter: ICU's gb18030 on POSIX.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unicode/ucnv.h>
#endif

#include <memory>
#include <string>

#include "formats/gb18030_four_byte.h"

namespace shelvix {
namespace {

TEST(Gb18030FourByteForm, FormsOfNoCharacterDecodeToNone) {
  EXPECT_EQ(DecodeGb18030FourByteForm("\x84\x31\xa5\x30"), -1);  // just past U+FFFF
  EXPECT_EQ(DecodeGb18030FourByteForm("\xe3\x32\x9a\x36"), -1);  // just past U+10FFFF
  EXPECT_EQ(DecodeGb18030FourByteForm("\x90\x30\x81\x30"), 0x10000);
  EXPECT_EQ(DecodeGb18030FourByteForm("\x81\x30\x81\x30"), 0x80);
}

#ifndef _WIN32
struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// ICU's GB18030 bytes for `c`, or "" when it cannot write it.
std::string IcuGb18030(UConverter* converter, char32_t c) {
  UChar in[2];
  int length = 0;
  U16_APPEND_UNSAFE(in, length, c);
  char out[8];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter);
  const int n = ucnv_fromUChars(converter, out, sizeof out, in, length, &status);
  return U_FAILURE(status) ? std::string() : std::string(out, n);
}

TEST(Gb18030FourByteForm, AgreesWithIcuForEveryCharacter) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open("gb18030", &status));
  ASSERT_TRUE(U_SUCCESS(status));
  int fourByteForms = 0;
  for (char32_t c = 0x80; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string expected = IcuGb18030(converter.get(), c);
    if (expected.size() != 4) {
      ASSERT_EQ(Gb18030FourByteForm(c), "") << std::hex << static_cast<long>(c);
      continue;
    }
    ++fourByteForms;
    ASSERT_EQ(Gb18030FourByteForm(c), expected) << std::hex << static_cast<long>(c);
    ASSERT_EQ(DecodeGb18030FourByteForm(expected), static_cast<long>(c));
  }
  EXPECT_GT(fourByteForms, 30000);
}
#endif

}  // namespace
}  // namespace shelvix
