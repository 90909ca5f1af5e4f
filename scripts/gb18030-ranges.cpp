// Prints the table of platform/gb18030_ranges.cpp from ICU's GB18030
// converter: the runs of BMP characters whose four-byte forms follow each
// other. Run on a Debian host:
//   g++ -std=c++20 scripts/gb18030-ranges.cpp -licuuc -o /tmp/gb18030-ranges && /tmp/gb18030-ranges
#include <unicode/ucnv.h>

#include <cstdio>

int main() {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* gb = ucnv_open("gb18030", &status);
  ucnv_setFromUCallBack(gb, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  long runStart = -1, runLinear = 0, runLength = 0;
  auto flush = [&] {
    if (runStart >= 0) std::printf("    {0x%04lX, %ld, %ld},\n", runStart, runLinear, runLength);
  };
  for (long c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    UChar in[1] = {static_cast<UChar>(c)};
    unsigned char out[8];
    status = U_ZERO_ERROR;
    ucnv_reset(gb);
    const int n = ucnv_fromUChars(gb, reinterpret_cast<char*>(out), sizeof out, in, 1, &status);
    if (U_FAILURE(status) || n != 4) continue;
    const long linear = (out[0] - 0x81) * 12600L + (out[1] - 0x30) * 1260L + (out[2] - 0x81) * 10L +
                        (out[3] - 0x30);
    if (runStart >= 0 && c == runStart + runLength && linear == runLinear + runLength) {
      ++runLength;
      continue;
    }
    flush();
    runStart = c, runLinear = linear, runLength = 1;
  }
  flush();
  ucnv_close(gb);
}
