#include "NumberReader.h"

#include <utility>

#include "Errors.h"

namespace blinkcheck {

namespace {

bool IsBinDigit(char c)
{
    return c == '0' || c == '1';
}

// Hex digits to a 32-bit value: at most 8 significant digits; larger values wrap to
// negative numbers, as the hexadecimal integer conversion does. False when too large.
bool HexToInt32(std::string_view digits, std::int32_t& value)
{
    std::uint32_t acc = 0;
    int significant = 0;
    for (char c : digits) {
        if (significant == 0 && c == '0') continue;
        if (++significant > 8) return false;
        acc = acc * 16 + static_cast<std::uint32_t>(HexValue(c));
    }
    value = static_cast<std::int32_t>(acc);
    return true;
}

// Binary digits to a 32-bit value; longer runs wrap, as the binary conversion does.
std::int32_t BinToInt32(std::string_view digits)
{
    std::uint32_t acc = 0;
    for (char c : digits) acc = acc * 2 + static_cast<std::uint32_t>(c - '0');
    return static_cast<std::int32_t>(acc);
}

// The one reading of a literal at the 0-based index At, in the order of its forms: 1BH,
// then 1110B, then (after spaces) $1B, 0x1B, 0b11011 and decimal. Last is set to the index
// of the last character examined (the text's length past its end), as ReadNumber's Pos
// tells it; a character past the end reads as '\0'.
bool ReadForms(std::string_view text, std::size_t at, NumberLiteral& literal, std::size_t& last)
{
    const std::size_t size = text.size();
    const auto ch = [&](std::size_t i) { return i < size ? text[i] : '\0'; };
    if (at > size) at = size;

    // The suffix forms stand at At itself: a run of binary digits is the start of the run
    // of hex digits there, and the hex form, tried first, wins.
    std::size_t bin = at;
    while (IsBinDigit(ch(bin))) ++bin;
    std::size_t hex = bin;
    while (IsHexDigit(ch(hex))) ++hex;
    if (IsDigit(ch(at)) && (ch(hex) == 'H' || ch(hex) == 'h')) {
        const std::string_view run = text.substr(at, hex - at);
        if (!HexToInt32(run, literal.value)) {
            ErrorInfo info;
            info.kind = ErrorKind::NumberTooLarge;
            info.text = std::string(run) + ch(hex);
            throw ConvertError(std::move(info));
        }
        literal = {at, hex + 1, Notation::HexSuffix, literal.value};
        last = hex;
        return true;
    }
    if (bin > at && (ch(bin) == 'B' || ch(bin) == 'b')) {
        literal = {at, bin + 1, Notation::BinarySuffix, BinToInt32(text.substr(at, bin - at))};
        last = bin;
        return true;
    }

    // The prefix forms and decimal, after any spaces.
    std::size_t i = at;
    while (ch(i) == ' ') ++i;
    const std::size_t begin = i;
    const auto digitsAfterPrefix = [&](Notation notation, bool (*isDigit)(char)) {
        ++i;
        if (!isDigit(ch(i))) {
            last = i;
            return false;
        }
        const std::size_t first = i;
        while (isDigit(ch(i))) ++i;
        last = i;
        const std::string_view run = text.substr(first, i - first);
        if (notation == Notation::BinaryPrefix) {
            literal.value = BinToInt32(run);
        } else if (!HexToInt32(run, literal.value)) {
            return false;
        }
        literal.begin = begin;
        literal.end = i;
        literal.notation = notation;
        return true;
    };
    if (ch(i) == '$') return digitsAfterPrefix(Notation::Dollar, IsHexDigit);
    if (!IsDigit(ch(i))) {
        last = i;
        return false;
    }
    if (ch(i) == '0') {
        const char next = ch(i + 1);
        if (next == 'X' || next == 'x') {
            ++i;
            return digitsAfterPrefix(Notation::HexPrefix, IsHexDigit);
        }
        if (next == 'B' || next == 'b') {
            ++i;
            return digitsAfterPrefix(Notation::BinaryPrefix, IsBinDigit);
        }
    }
    // Decimal; leading zeros add nothing to the value.
    std::int64_t acc = 0;
    for (; IsDigit(ch(i)); ++i) {
        acc = acc * 10 + (ch(i) - '0');
        if (acc > INT32_MAX) {
            last = i;
            return false;
        }
    }
    last = i;
    literal = {begin, i, Notation::Decimal, static_cast<std::int32_t>(acc)};
    return true;
}

}  // namespace

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c)
{
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

bool ReadNumber(std::string_view text, std::int32_t& pos, std::int32_t& value)
{
    if (pos < 1) return false;
    NumberLiteral literal;
    std::size_t last = 0;
    const bool read = ReadForms(text, static_cast<std::size_t>(pos) - 1, literal, last);
    pos = static_cast<std::int32_t>(last + 1);
    if (read) value = literal.value;
    return read;
}

bool ReadLiteral(std::string_view text, std::size_t at, NumberLiteral& literal)
{
    NumberLiteral read;
    std::size_t last = 0;
    if (!ReadForms(text, at, read, last)) return false;
    literal = read;
    return true;
}

}  // namespace blinkcheck
