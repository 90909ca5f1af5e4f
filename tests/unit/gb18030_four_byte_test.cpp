// The table of GB18030 four-byte forms against the codec: on POSIX the codec
// asks ICU, so this checks the table that the Windows build writes with.

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/codepage_common.h"
#include "platform/gb18030_four_byte.h"

namespace shelvix::platform {
namespace {

std::string Utf8Of(char32_t c) {
  std::string text;
  codepage::AppendUtf8(text, c);
  return text;
}

TEST(Gb18030FourByteForm, AgreesWithTheCodecForEveryCharacterCodePage936Lacks) {
  int fourByteForms = 0;
  for (char32_t c = 0x80; c <= 0x10FFFF; c += (c < 0x10000 ? 1 : 97)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string encoded = EncodeCp936(Utf8Of(c));
    if (encoded.size() != 4) continue;
    ++fourByteForms;
    ASSERT_EQ(Gb18030FourByteForm(c), encoded) << std::hex << static_cast<long>(c);
    ASSERT_EQ(DecodeGb18030FourByteForm(encoded), static_cast<long>(c));
  }
  EXPECT_GT(fourByteForms, 30000);
}

TEST(Gb18030FourByteForm, FormsOfNoCharacterDecodeToNone) {
  EXPECT_EQ(DecodeGb18030FourByteForm("\x84\x31\xa5\x30"), -1);  // just past U+FFFF
  EXPECT_EQ(DecodeGb18030FourByteForm("\xe3\x32\x9a\x36"), -1);  // just past U+10FFFF
  EXPECT_EQ(DecodeGb18030FourByteForm("\x90\x30\x81\x30"), 0x10000);
}

}  // namespace
}  // namespace shelvix::platform
