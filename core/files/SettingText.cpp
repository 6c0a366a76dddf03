/*
 * Turns byte strings into text that fits on one name=value line, and back. Both directions work on
 * single bytes, so a double-byte character whose second byte is a backslash is still restored. The
 * settings store looks names up in escaped form and splits each line at its first '=', which works
 * because escaped text holds none.
 */
#include "SettingText.h"

#include "NumberReader.h"

namespace blinkcheck {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string ByteToHex(std::uint8_t b)
{
    return {kHexDigits[b >> 4], kHexDigits[b & 0x0F]};
}

std::string EscapeText(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(s[i]);
        if (b == '\t') {
            out += "\\t";
        } else if (b == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            // Only the pair gets this short form. A lone LF becomes \x0A, so decoding can tell the
            // two apart.
            out += "\\n";
            ++i;
        } else if (b == '\\') {
            out += "\\\\";
        } else if (b < 32 || b == '"' || b == '\'' || b == ',' || b == '=') {
            // Two digits every time, so a digit that follows stays outside the escape: byte 1 and
            // then '2' give \x012.
            out += "\\x";
            out += ByteToHex(b);
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string UnescapeText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t p = 0;
    while (p < s.size()) {
        if (s[p] != '\\') {
            out += s[p++];
            continue;
        }
        // A backslash as the last byte stands before an implied zero byte.
        const char c = p + 1 < s.size() ? s[p + 1] : '\0';
        // After a lone trailing backslash this leaves p one past the size, which the tests below
        // tolerate.
        p += 2;
        switch (c) {
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += "\r\n";
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            case 'x':
                if (p + 1 < s.size() && IsHexDigit(s[p]) && IsHexDigit(s[p + 1])) {
                    out += static_cast<char>(HexValue(s[p]) * 16 + HexValue(s[p + 1]));
                    p += 2;
                } else if (p + 1 == s.size() && IsHexDigit(s[p])) {
                    // One digit counts only as the last byte: a final \xA gives byte 10.
                    out += static_cast<char>(HexValue(s[p]));
                    p += 1;
                }
                // Otherwise "\x" gives nothing and what follows is read as plain text.
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

}  // namespace blinkcheck
