// The lossless code page 936 codec on top of a backend's strict conversions:
// two lookup tables, filled once, and GB18030 four-byte forms for the rest.

#include "formats/codepage.h"

#include <array>
#include <cstdint>
#include <vector>

#include "formats/gb18030_four_byte.h"
#include "platform/cp936_units.h"
#include "platform/unicode.h"

namespace shelvix {
namespace {

using platform::AppendUtf8;
using platform::IsEscape;
using platform::kEscapeBase;

class Cp936Tables {
 public:
  Cp936Tables() {
    decode_.fill(0);
    encode_.assign(0x10000, 0);
    auto add = [&](std::uint16_t code, std::string_view bytes) {
      const long c = platform::DecodeCp936Unit(bytes);
      // Only mappings that survive the way back: a one-way mapping would
      // change the file on a save without edits.
      if (c < 0x80 || c > 0xFFFF || platform::EncodeCp936Unit(c) != bytes) return;
      decode_[code] = static_cast<char16_t>(c);
      encode_[c] = code;
    };
    for (int single : {0x80, 0xFF}) {
      const char b = static_cast<char>(single);
      add(static_cast<std::uint16_t>(single), std::string_view(&b, 1));
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        add(static_cast<std::uint16_t>(lead << 8 | trail), std::string_view(bytes, 2));
      }
    }
  }

  // 0 when the single byte or byte pair is no code page 936 character.
  char16_t Decode(std::uint16_t code) const { return decode_[code]; }
  // 0 when code page 936 lacks the character; else 1 byte (< 0x100) or 2.
  std::uint16_t Encode(char32_t c) const { return c < 0x10000 ? encode_[c] : 0; }

 private:
  std::array<char16_t, 0x10000> decode_;
  std::vector<std::uint16_t> encode_;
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
      if (IsFourByteForm(bytes, i)) {
        const long c = DecodeGb18030FourByteForm(bytes.substr(i, 4));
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
    const long c = platform::ReadUtf8(utf8, pos);
    if (c < 0) {
      out += utf8[start];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (IsEscape(c)) {
      out += static_cast<char>(c - kEscapeBase);
    } else if (std::uint16_t code = tables.Encode(c)) {
      if (code > 0xFF) out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    } else if (std::string four = Gb18030FourByteForm(c); four.size() == 4) {
      out += four;
    } else {
      // A lone surrogate that is no escape, or one of the 81 characters
      // (U+01F9, U+1E3F, radicals such as U+2E81, U+4DAE ...) that GB18030
      // writes with two bytes code page 936 reads as private-use characters,
      // so that they have no form that reads back as them: keep the UTF-8
      // bytes they came as, which at least load and save unchanged.
      out.append(utf8.substr(start, pos - start));
    }
  }
  return out;
}

}  // namespace shelvix
