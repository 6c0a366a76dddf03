#pragma once
// The number-literal reader of the pattern language.

#include <cstdint>
#include <string>
#include <string_view>

namespace blinkcheck {

// Reads one integer literal from text, starting at the 1-based position Pos (at least 1).
// Accepts 1BH / 1110B suffix forms at Pos itself, then (after spaces) $1B, 0x1B, 0b11011
// and decimal. True when a literal was read and stored in value; on False value is left
// untouched. On return Pos is the position of the last character examined (at most the
// length + 1). Throws ConvertError only for a suffix-"H" literal too large for 32 bits.
bool ReadNumber(std::string_view text, std::int32_t& pos, std::int32_t& value);

// Hexadecimal digits in either case, and the value of one (c must be such a digit).
bool IsHexDigit(char c);
int HexValue(char c);

}  // namespace blinkcheck
