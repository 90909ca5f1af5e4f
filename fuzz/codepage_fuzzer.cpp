// Code page 936 both ways: any bytes decode and encode back to themselves,
// so loading and saving a file never changes a byte of it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/codepage.h"
#include "fuzz/fuzz_support.h"

using namespace shelvix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Require(EncodeCp936(DecodeCp936(bytes)) == bytes, "bytes changed on decoding and encoding");
  return 0;
}
