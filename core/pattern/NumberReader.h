#pragma once
// Small text utilities: the number-literal reader of the pattern language and the
// escaping that keeps any byte string safe on one name=value line of the settings file.

#include <cstdint>
#include <string>
#include <string_view>

namespace blinkcheck {

// Reads one integer literal from Text, starting at the 1-based position Pos (at least 1).
// Accepts 1BH / 1110B suffix forms at Pos itself, then (after spaces) $1B, 0x1B, 0b11011
// and decimal. True when a literal was read and stored in Value; on False Value is left
// untouched. On return Pos is the position of the last character examined (at most the
// length + 1). Throws ConvertError only for a suffix-"H" literal too large for 32 bits.
bool ReadNumber(std::string_view Text, std::int32_t& Pos, std::int32_t& Value);

// Escapes S byte by byte so that the result has no byte below 32, no '=', ',', '"' or '\''
// (CR LF becomes \n, TAB \t, backslash \\, the others \xHH). Never fails.
std::string EscapeText(std::string_view S);

// Reverses EscapeText: UnescapeText(EscapeText(S)) == S for every S. Also reads \a \b \f
// \r \v, either-case hex digits and a backslash before any other byte as that byte.
// Never fails; a trailing lone backslash gives a zero byte.
std::string UnescapeText(std::string_view S);

// Two upper-case hexadecimal digits of B, high nibble first ("0A" for 10).
std::string ByteToHex(std::uint8_t B);

}  // namespace blinkcheck
