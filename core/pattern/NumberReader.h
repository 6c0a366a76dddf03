#pragma once
// The number-literal reader of the pattern language.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace blinkcheck {

// How a literal is written: 1110B, 0EH, $0E, 0x0E, 0b1110 or 14.
enum class Notation { BinarySuffix, HexSuffix, Dollar, HexPrefix, BinaryPrefix, Decimal };

// A literal as ReadNumber reads it: where it stands in the text read ([begin, end), 0-based
// byte offsets), how it is written, and its value.
struct NumberLiteral {
    std::size_t begin = 0;
    std::size_t end = 0;
    Notation notation = Notation::Decimal;
    std::int32_t value = 0;
};

// Reads one integer literal from text, starting at the 1-based position Pos (at least 1).
// Accepts 1BH / 1110B suffix forms at Pos itself, then (after spaces) $1B, 0x1B, 0b11011
// and decimal. True when a literal was read and stored in value; on False value is left
// untouched. On return Pos is the position of the last character examined (at most the
// length + 1). Throws ConvertError only for a suffix-"H" literal too large for 32 bits.
bool ReadNumber(std::string_view text, std::int32_t& pos, std::int32_t& value);

// ReadNumber from the 0-based index At, telling where the literal it reads stands and how it
// is written: true with Literal set, false (Literal left as it was) where ReadNumber reads
// none. Throws ConvertError as ReadNumber does.
bool ReadLiteral(std::string_view text, std::size_t at, NumberLiteral& literal);

// Decimal digits "0"-"9".
inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Hexadecimal digits in either case, and the value of one (c must be such a digit).
bool IsHexDigit(char c);
int HexValue(char c);

}  // namespace blinkcheck
