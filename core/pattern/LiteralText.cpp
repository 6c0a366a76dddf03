/*
 * Replaces a number inside a pattern line while keeping the way it was written. RewriteLiteral
 * locates the literal with FindLiteral, has FormatLikeLiteral spell the new value, splices it in
 * and reads the result back before accepting it. The last two functions cut a line's comment or
 * indentation and share nothing with that path.
 */
#include "LiteralText.h"

#include <algorithm>

#include "PatternLine.h"

namespace blinkcheck {

namespace {

// Digits come out lowest first and are reversed at the end. The loop body runs before its test, so
// zero gives "0" and not an empty string.
std::string HexDigits(std::uint32_t value, bool lower)
{
    const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    do {
        out += digits[value & 15];
        value >>= 4;
    } while (value != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

std::string BinDigits(std::uint32_t value)
{
    std::string out;
    do {
        out += static_cast<char>('0' + (value & 1));
        value >>= 1;
    } while (value != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

// Width is a minimum: longer digits are returned whole, so a value that outgrows its old literal
// is never cut.
std::string PadTo(const std::string& digits, std::size_t width)
{
    if (digits.size() >= width) return digits;
    std::string out(width - digits.size(), '0');
    out += digits;
    return out;
}

bool HasLowerHexLetter(std::string_view text)
{
    for (const char c : text) {
        if (c >= 'a' && c <= 'f') return true;
    }
    return false;
}

}  // namespace

std::optional<LiteralSpan> FindLiteral(std::string_view raw, std::int32_t pos)
{
    const LineNumber n = ReadLineNumber(raw, pos);
    if (n.read != NumberRead::Read) return std::nullopt;
    return LiteralSpan{n.number.begin, n.number.end, n.number.notation,
                       static_cast<std::uint32_t>(n.number.value)};
}

// Written must be a complete literal of the given notation, since prefix and suffix are cut off by
// fixed lengths. For example, "0110B" with 3 becomes "0011B", and with 20 it grows to "10100B".
std::string FormatLikeLiteral(std::string_view written, Notation notation, std::uint32_t value)
{
    switch (notation) {
        case Notation::BinarySuffix: {
            const std::string_view digits = written.substr(0, written.size() - 1);
            return PadTo(BinDigits(value), digits.size()) + std::string(1, written.back());
        }
        case Notation::HexSuffix: {
            const std::string_view digits = written.substr(0, written.size() - 1);
            // Padding comes before the leading-digit test, because it may already supply the zero.
            // From "0EH", 5 gives "05H", while 160 fills both digits as "A0" and needs one more
            // zero: "0A0H".
            std::string out = PadTo(HexDigits(value, HasLowerHexLetter(digits)), digits.size());
            // It must start with a decimal digit, or it reads as a word.
            std::string literal(IsDigit(out.front()) ? 0 : 1, '0');
            literal += out;
            literal += written.back();
            return literal;
        }
        case Notation::Dollar: {
            const std::string_view digits = written.substr(1);
            std::string out(1, '$');
            out += PadTo(HexDigits(value, HasLowerHexLetter(digits)), digits.size());
            return out;
        }
        case Notation::HexPrefix: {
            const std::string_view digits = written.substr(2);
            return std::string(written.substr(0, 2)) +
                   PadTo(HexDigits(value, HasLowerHexLetter(digits)), digits.size());
        }
        case Notation::BinaryPrefix: {
            const std::string_view digits = written.substr(2);
            return std::string(written.substr(0, 2)) + PadTo(BinDigits(value), digits.size());
        }
        case Notation::Decimal: {
            // A lone "0" does not count as padded. "007" with 14 gives "014", but "7" with 14
            // gives "14".
            const bool padded = written.size() > 1 && written.front() == '0';
            return PadTo(std::to_string(value), padded ? written.size() : 0);
        }
    }
    return std::to_string(value);
}

std::optional<std::string> RewriteLiteral(std::string_view raw, std::int32_t pos,
                                          std::uint32_t value)
{
    const auto span = FindLiteral(raw, pos);
    if (!span) return std::nullopt;
    const std::string literal =
        FormatLikeLiteral(raw.substr(span->begin, span->end - span->begin), span->notation, value);
    const std::string_view before = raw.substr(0, span->begin);
    const std::string_view after = raw.substr(span->end);
    // The character after a literal can join a longer one ("12B" is decimal 12, "10B" binary
    // 2): the line is read back, and a blank keeps them apart where they would join.
    for (const std::string_view gap : {std::string_view(), std::string_view(" ")}) {
        // Rewriting "12B" to 10 first tries "10B", which reads back as 2 and is refused; the
        // second round builds "10 B", which reads as 10. Pos stays valid for both because the text
        // before the literal is unchanged.
        std::string line;
        line.reserve(raw.size() + literal.size() + 1);
        line.append(before).append(literal).append(gap).append(after);
        const auto check = FindLiteral(line, pos);
        if (check && check->value == value) return line;
        // The literal is already separated here, so a further blank could not change how it reads.
        if (after.empty() || IsBlank(after.front()) || after.front() == ';') break;
    }
    return std::nullopt;
}

std::string WithoutComment(std::string_view raw)
{
    // Without a semicolon, find gives npos and substr keeps the whole line.
    std::string_view code = raw.substr(0, raw.find(';'));
    while (!code.empty() && IsBlank(code.back())) code.remove_suffix(1);
    return std::string(code);
}

// The result is a view into raw and must not outlive its text.
std::string_view Indentation(std::string_view raw)
{
    std::size_t n = 0;
    while (n < raw.size() && (raw[n] == ' ' || raw[n] == '\t')) ++n;
    return raw.substr(0, n);
}

}  // namespace blinkcheck
