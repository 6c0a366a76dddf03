#include "SettingText.h"

#include "NumberReader.h"

namespace blinkcheck {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string ByteToHex(std::uint8_t B)
{
    return {HexDigits[B >> 4], HexDigits[B & 0x0F]};
}

std::string EscapeText(std::string_view S)
{
    std::string out;
    out.reserve(S.size() + S.size() / 4);
    for (std::size_t i = 0; i < S.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(S[i]);
        if (b == '\t') {
            out += "\\t";
        } else if (b == '\r' && i + 1 < S.size() && S[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else if (b == '\\') {
            out += "\\\\";
        } else if (b < 32 || b == '"' || b == '\'' || b == ',' || b == '=') {
            out += "\\x";
            out += ByteToHex(b);
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

std::string UnescapeText(std::string_view S)
{
    std::string out;
    out.reserve(S.size());
    std::size_t p = 0;
    while (p < S.size()) {
        if (S[p] != '\\') {
            out += S[p++];
            continue;
        }
        // A backslash as the last byte stands before an implied zero byte.
        const char c = p + 1 < S.size() ? S[p + 1] : '\0';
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
                if (p + 1 < S.size() && IsHexDigit(S[p]) && IsHexDigit(S[p + 1])) {
                    out += static_cast<char>(HexValue(S[p]) * 16 + HexValue(S[p + 1]));
                    p += 2;
                } else if (p + 1 == S.size() && IsHexDigit(S[p])) {
                    out += static_cast<char>(HexValue(S[p]));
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
