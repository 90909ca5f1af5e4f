// Code page 936 through ICU's "windows-936" tables, which agree with Windows
// byte for byte (0x80 is "€", the user-defined areas map to the Private Use
// Area); glibc's iconv lacks about 2,100 of these mappings. ICU is asked once
// to fill two lookup tables; the conversions themselves only read them.

#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/codepage.h"
#include "platform/codepage_common.h"

namespace shelvix::platform {
namespace {

using codepage::AppendUtf8;
using codepage::IsEscape;
using codepage::kEscapeBase;

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenStrict(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU lacks the converter ") + name);
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                      &status);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  return converter;
}

// The single code point that `bytes` decode to, or -1.
long DecodeOne(UConverter* converter, const char* bytes, int length) {
  UChar out[4];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter);
  const int n = ucnv_toUChars(converter, out, 4, bytes, length, &status);
  if (U_FAILURE(status)) return -1;
  if (n == 1 && !U16_IS_SURROGATE(out[0])) return out[0];
  if (n == 2 && U16_IS_LEAD(out[0]) && U16_IS_TRAIL(out[1])) return U16_GET_SUPPLEMENTARY(out[0], out[1]);
  return -1;
}

// The bytes that `c` encodes to, or "" when the converter has no mapping.
std::string EncodeOne(UConverter* converter, char32_t c) {
  UChar in[2];
  int length = 0;
  U16_APPEND_UNSAFE(in, length, c);
  char out[8];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(converter);
  const int n = ucnv_fromUChars(converter, out, sizeof out, in, length, &status);
  if (U_FAILURE(status)) return {};
  return std::string(out, n);
}

class Cp936Tables {
 public:
  Cp936Tables() : gb18030_(OpenStrict("gb18030")) {
    Converter cp936 = OpenStrict("windows-936");
    decode_.fill(0);
    encode_.assign(0x10000, 0);
    auto add = [&](std::uint16_t code, const char* bytes, int length) {
      const long c = DecodeOne(cp936.get(), bytes, length);
      // Only mappings that survive the way back: a one-way mapping would
      // change the file on a save without edits.
      if (c < 0x80 || c > 0xFFFF || EncodeOne(cp936.get(), c) != std::string(bytes, length)) return;
      decode_[code] = static_cast<char16_t>(c);
      encode_[c] = code;
    };
    for (int single : {0x80, 0xFF}) {
      const char b = static_cast<char>(single);
      add(static_cast<std::uint16_t>(single), &b, 1);
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        add(static_cast<std::uint16_t>(lead << 8 | trail), bytes, 2);
      }
    }
  }

  // 0 when the single byte or byte pair is no code page 936 character.
  char16_t Decode(std::uint16_t code) const { return decode_[code]; }
  // 0 when code page 936 lacks the character; else 1 byte (< 0x100) or 2.
  std::uint16_t Encode(char32_t c) const { return c < 0x10000 ? encode_[c] : 0; }

  long DecodeFourByte(std::string_view bytes) const {
    std::lock_guard lock(mutex_);
    return DecodeOne(gb18030_.get(), bytes.data(), 4);
  }
  std::string EncodeFourByte(char32_t c) const {
    std::lock_guard lock(mutex_);
    std::string bytes = EncodeOne(gb18030_.get(), c);
    return bytes.size() == 4 ? bytes : std::string();
  }

 private:
  std::array<char16_t, 0x10000> decode_;
  std::vector<std::uint16_t> encode_;
  Converter gb18030_;
  mutable std::mutex mutex_;
};

const Cp936Tables& Tables() {
  static const Cp936Tables tables;
  return tables;
}

}  // namespace

std::string DecodeCp936(std::string_view bytes) {
  const Cp936Tables& tables = Tables();
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (i + 1 < bytes.size()) {
      const unsigned char t = static_cast<unsigned char>(bytes[i + 1]);
      if (char16_t c = tables.Decode(static_cast<std::uint16_t>(b << 8 | t))) {
        AppendUtf8(out, c);
        i += 2;
        continue;
      }
      if (codepage::IsFourByteForm(bytes, i)) {
        const long c = tables.DecodeFourByte(bytes.substr(i, 4));
        // A character that code page 936 can write in two bytes must not
        // come back from four: re-encoding would change the file.
        if (c >= 0 && !IsEscape(c) && tables.Encode(c) == 0) {
          AppendUtf8(out, static_cast<char32_t>(c));
          i += 4;
          continue;
        }
      }
    }
    if (char16_t c = tables.Decode(b)) {
      AppendUtf8(out, c);
    } else {
      AppendUtf8(out, kEscapeBase + b);
    }
    ++i;
  }
  return out;
}

std::string EncodeCp936(std::string_view utf8) {
  const Cp936Tables& tables = Tables();
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const long c = codepage::ReadUtf8(utf8, pos);
    if (c < 0) {
      out += utf8[start];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (IsEscape(c)) {
      out += static_cast<char>(c - kEscapeBase);
    } else if (std::uint16_t code = tables.Encode(c)) {
      if (code > 0xFF) out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else if (std::string four = tables.EncodeFourByte(c); !four.empty()) {
      out += four;
    } else {
      // A lone surrogate that is no escape: keep the UTF-8 bytes it came as.
      out.append(utf8.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace shelvix::platform
