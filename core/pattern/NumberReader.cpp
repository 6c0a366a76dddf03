#include "NumberReader.h"

#include <utility>

#include "Errors.h"

namespace blinkcheck {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsBinDigit(char c)
{
    return c == '0' || c == '1';
}

// One call's reading state: the text, the caller's position and the character in hand.
// Reading past the end gives '\0' and stops the position one past the last character.
class Reader {
public:
    Reader(std::string_view text, std::int32_t& pos) : text_(text), pos_(pos), start_(pos) {}

    // Back to the starting position, with the character there in hand.
    void Restart()
    {
        next_ = start_;
        Get();
    }

    void Get()
    {
        const auto len = static_cast<std::int64_t>(text_.size());
        if (next_ > len) {
            pos_ = static_cast<std::int32_t>(len + 1);
            ch = '\0';
            return;
        }
        pos_ = static_cast<std::int32_t>(next_);
        ch = text_[static_cast<std::size_t>(next_ - 1)];
        ++next_;
    }

    // 0-based index of the character in hand in the text (its length past the end).
    std::size_t Index() const { return static_cast<std::size_t>(pos_ - 1); }
    std::string_view Text() const { return text_; }

    char ch = '\0';

private:
    std::string_view text_;
    std::int32_t& pos_;
    std::int64_t start_;
    std::int64_t next_ = 0;
};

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

// Reads the run of hex digits starting with the character in hand; a view of the text.
std::string_view ReadHexRun(Reader& r)
{
    const std::size_t start = r.Index();
    while (IsHexDigit(r.ch)) r.Get();
    return r.Text().substr(start, r.Index() - start);
}

// Reads the run of binary digits in hand; the value wraps at 32 bits.
std::int32_t ReadBinRun(Reader& r)
{
    std::uint32_t acc = 0;
    while (IsBinDigit(r.ch)) {
        acc = acc * 2 + static_cast<std::uint32_t>(r.ch - '0');
        r.Get();
    }
    return static_cast<std::int32_t>(acc);
}

// A literal like 0FFH: must start with a decimal digit and end with H.
bool ReadSuffixHex(Reader& r, NumberLiteral& literal)
{
    r.Restart();
    if (!IsDigit(r.ch)) return false;
    literal.begin = r.Index();
    const std::string_view run = ReadHexRun(r);
    if (r.ch != 'H' && r.ch != 'h') return false;
    if (!HexToInt32(run, literal.value)) {
        ErrorInfo info;
        info.kind = ErrorKind::NumberTooLarge;
        info.text = std::string(run) + r.ch;
        throw ConvertError(std::move(info));
    }
    literal.end = r.Index() + 1;
    literal.notation = Notation::HexSuffix;
    return true;
}

// A literal like 1110B.
bool ReadSuffixBin(Reader& r, NumberLiteral& literal)
{
    r.Restart();
    if (!IsBinDigit(r.ch)) return false;
    literal.begin = r.Index();
    const std::int32_t v = ReadBinRun(r);
    if (r.ch != 'B' && r.ch != 'b') return false;
    literal.value = v;
    literal.end = r.Index() + 1;
    literal.notation = Notation::BinarySuffix;
    return true;
}

// $1F, 0x1F, 0b11111 or decimal, after any spaces.
bool ReadPrefixed(Reader& r, NumberLiteral& literal)
{
    r.Restart();
    while (r.ch == ' ') r.Get();
    literal.begin = r.Index();

    auto hexAfterPrefix = [&](Notation notation) {
        r.Get();
        if (!IsHexDigit(r.ch)) return false;
        if (!HexToInt32(ReadHexRun(r), literal.value)) return false;
        literal.end = r.Index();
        literal.notation = notation;
        return true;
    };

    if (r.ch == '$') return hexAfterPrefix(Notation::Dollar);
    if (!IsDigit(r.ch)) return false;
    if (r.ch == '0') {
        r.Get();
        if (r.ch == 'X' || r.ch == 'x') return hexAfterPrefix(Notation::HexPrefix);
        if (r.ch == 'B' || r.ch == 'b') {
            r.Get();
            if (!IsBinDigit(r.ch)) return false;
            literal.value = ReadBinRun(r);
            literal.end = r.Index();
            literal.notation = Notation::BinaryPrefix;
            return true;
        }
    }
    // Decimal; a leading zero already taken only adds nothing to the value.
    std::int64_t acc = 0;
    while (IsDigit(r.ch)) {
        acc = acc * 10 + (r.ch - '0');
        if (acc > INT32_MAX) return false;
        r.Get();
    }
    literal.value = static_cast<std::int32_t>(acc);
    literal.end = r.Index();
    literal.notation = Notation::Decimal;
    return true;
}

// The one reading of a literal, in the order of its forms; Pos at least 1.
bool ReadForms(std::string_view text, std::int32_t& pos, NumberLiteral& literal)
{
    Reader r(text, pos);
    return ReadSuffixHex(r, literal) || ReadSuffixBin(r, literal) || ReadPrefixed(r, literal);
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
    if (!ReadForms(text, pos, literal)) return false;
    value = literal.value;
    return true;
}

std::optional<NumberLiteral> ReadLiteral(std::string_view text, std::size_t at)
{
    if (at >= static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    auto pos = static_cast<std::int32_t>(at + 1);
    NumberLiteral literal;
    if (!ReadForms(text, pos, literal)) return std::nullopt;
    return literal;
}

}  // namespace blinkcheck
