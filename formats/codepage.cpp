// The lossless code page 936 codec on top of a backend's strict conversions:
// two lookup tables, filled as they are needed, and GB18030 four-byte forms
// for the rest.

#include "formats/codepage.h"

#include <array>
#include <atomic>
#include <cstdint>

#include "formats/gb18030_four_byte.h"
#include "platform/cp936_units.h"
#include "platform/unicode.h"

namespace shelvix {
namespace {

using platform::AppendUtf8;
using platform::IsEscape;
using platform::kEscapeBase;

// Each mapping is asked of the system the first time a text needs it, so
// that a run pays for the characters its files hold, not for all 24,066;
// several threads may fill the same entry, with the same value.
class Cp936Tables {
 public:
  // 0 when the single byte or byte pair is no code page 936 character.
  char16_t Decode(std::uint16_t code) const {
    std::uint16_t entry = decode_[code].load(std::memory_order_relaxed);
    if (entry == kUnknown) {
      entry = kNone;
      const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      const std::string_view unit =
          code < 0x100 ? std::string_view(bytes + 1, 1) : std::string_view(bytes, 2);
      const long c = IsUnit(code) ? platform::DecodeCp936Unit(unit) : -1;
      if (RoundTrips(c, unit)) entry = static_cast<std::uint16_t>(c);
      decode_[code].store(entry, std::memory_order_relaxed);
    }
    return entry == kNone ? 0 : static_cast<char16_t>(entry);
  }

  // 0 when code page 936 lacks the character; else 1 byte (< 0x100) or 2.
  std::uint16_t Encode(char32_t c) const {
    if (c < 0x80 || c >= 0x10000) return 0;
    std::uint16_t entry = encode_[c].load(std::memory_order_relaxed);
    if (entry == kUnknown) {
      entry = kNone;
      const std::string bytes = platform::EncodeCp936Unit(c);
      const std::uint16_t code = CodeOf(bytes);
      if (IsUnit(code) && platform::DecodeCp936Unit(bytes) == static_cast<long>(c)) entry = code;
      encode_[c].store(entry, std::memory_order_relaxed);
    }
    return entry == kNone ? 0 : entry;
  }

 private:
  // No character the tables hold is 0 or U+FFFF, and no code is 0 or FFFF
  // (FF is no lead byte).
  static constexpr std::uint16_t kUnknown = 0;
  static constexpr std::uint16_t kNone = 0xFFFF;

  // The single bytes 80 and FF, and lead bytes 81..FE with trail bytes
  // 40..FE: the code page's units.
  static bool IsUnit(std::uint16_t code) {
    if (code < 0x100) return code == 0x80 || code == 0xFF;
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE;
  }
  // 0, no unit, for no bytes or more than two.
  static std::uint16_t CodeOf(std::string_view bytes) {
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() != 2) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                      static_cast<unsigned char>(bytes[1]));
  }
  // Only mappings that survive the way back: a one-way mapping would
  // change the file on a save without edits.
  static bool RoundTrips(long c, std::string_view bytes) {
    return c >= 0x80 && c < kNone && platform::EncodeCp936Unit(static_cast<char32_t>(c)) == bytes;
  }

  mutable std::array<std::atomic<std::uint16_t>, 0x10000> decode_{};
  mutable std::array<std::atomic<std::uint16_t>, 0x10000> encode_{};
};

// Where the ASCII bytes from `pos` end: both sides of the code page write
// them as they are, and catalogs are mostly paths of them, so they are
// copied a run at a time.
std::size_t AsciiRunEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
  return pos;
}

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
      const std::size_t end = AsciiRunEnd(bytes, i);
      out.append(bytes.substr(i, end - i));
      i = end;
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
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      const std::size_t end = AsciiRunEnd(utf8, pos);
      out.append(utf8.substr(pos, end - pos));
      pos = end;
      continue;
    }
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

bool EndsWithLoneLeadByte(std::string_view utf8) {
  if (utf8.size() < 3) return false;
  const auto byte = [&](std::size_t back) {
    return static_cast<unsigned char>(utf8[utf8.size() - back]);
  };
  if (byte(3) != 0xED) return false;
  const unsigned code = 0xD000u | ((byte(2) & 0x3Fu) << 6) | (byte(1) & 0x3Fu);
  return code >= 0xDC81 && code <= 0xDCFE;
}

}  // namespace shelvix
