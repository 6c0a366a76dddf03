#pragma once
// The escaping that keeps any byte string safe on one name=value line of the settings file.

#include <cstdint>
#include <string>
#include <string_view>

namespace blinkcheck {

// Escapes S byte by byte so that the result has no byte below 32, no '=', ',', '"' or '\''
// (CR LF becomes \n, TAB \t, backslash \\, the others \xHH). Never fails.
std::string EscapeText(std::string_view s);

// Reverses EscapeText: UnescapeText(EscapeText(S)) == S for every S. Also reads \a \b \f
// \r \v, either-case hex digits and a backslash before any other byte as that byte.
// Never fails; a trailing lone backslash gives a zero byte.
std::string UnescapeText(std::string_view s);

// Two upper-case hexadecimal digits of B, high nibble first ("0A" for 10).
std::string ByteToHex(std::uint8_t b);

}  // namespace blinkcheck
