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
bool ReadSuffixHex(Reader& r, std::int32_t& value)
{
    r.Restart();
    if (!IsDigit(r.ch)) return false;
    const std::string_view run = ReadHexRun(r);
    if (r.ch != 'H' && r.ch != 'h') return false;
    if (!HexToInt32(run, value)) {
        ErrorInfo info;
        info.kind = ErrorKind::NumberTooLarge;
        info.text = std::string(run) + r.ch;
        throw ConvertError(std::move(info));
    }
    return true;
}

// A literal like 1110B.
bool ReadSuffixBin(Reader& r, std::int32_t& value)
{
    r.Restart();
    if (!IsBinDigit(r.ch)) return false;
    const std::int32_t v = ReadBinRun(r);
    if (r.ch != 'B' && r.ch != 'b') return false;
    value = v;
    return true;
}

// $1F, 0x1F, 0b11111 or decimal, after any spaces.
bool ReadPrefixed(Reader& r, std::int32_t& value)
{
    r.Restart();
    while (r.ch == ' ') r.Get();

    auto hexAfterPrefix = [&]() {
        r.Get();
        if (!IsHexDigit(r.ch)) return false;
        return HexToInt32(ReadHexRun(r), value);
    };

    if (r.ch == '$') return hexAfterPrefix();
    if (!IsDigit(r.ch)) return false;
    if (r.ch == '0') {
        r.Get();
        if (r.ch == 'X' || r.ch == 'x') return hexAfterPrefix();
        if (r.ch == 'B' || r.ch == 'b') {
            r.Get();
            if (!IsBinDigit(r.ch)) return false;
            value = ReadBinRun(r);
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
    value = static_cast<std::int32_t>(acc);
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
    Reader r(text, pos);
    std::int32_t v = 0;
    if (ReadSuffixHex(r, v) || ReadSuffixBin(r, v) || ReadPrefixed(r, v)) {
        value = v;
        return true;
    }
    return false;
}

}  // namespace blinkcheck
