#pragma once
// Conversion between the program's UTF-8 text and the reader's code page 936.
//
// Bytes -> text -> bytes gives back any input. Text -> bytes -> text gives
// back every character but 81 that have no form readable as themselves
// (see EncodeCp936):
//  - bytes that are no valid code page 936 sequence decode to escaped code
//    points U+DC80..U+DCFF (one per byte) that encode back to the same byte;
//  - a character code page 936 lacks is encoded in its GB18030 four-byte form,
//    which decodes back to it (a four-byte form of a character that code page
//    936 can encode is kept as escaped bytes, so re-encoding restores it);
//  - bytes of the UTF-8 input that are not valid UTF-8 are written unchanged.

#include <string>
#include <string_view>

namespace shelvix {

std::string DecodeCp936(std::string_view bytes);
std::string EncodeCp936(std::string_view utf8);

// True when `utf8` ends with the escape of a lone lead byte (0x81..0xFE):
// encoded, that byte and a byte written after it, such as "|", decode as
// one character.
bool EndsWithLoneLeadByte(std::string_view utf8);

}  // namespace shelvix
