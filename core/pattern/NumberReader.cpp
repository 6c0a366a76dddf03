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
    Reader(std::string_view text, std::int32_t& pos) : Text(text), Pos(pos), Start(pos) {}

    // Back to the starting position, with the character there in hand.
    void Restart()
    {
        Next = Start;
        Get();
    }

    void Get()
    {
        const auto len = static_cast<std::int64_t>(Text.size());
        if (Next > len) {
            Pos = static_cast<std::int32_t>(len + 1);
            Ch = '\0';
            return;
        }
        Pos = static_cast<std::int32_t>(Next);
        Ch = Text[static_cast<std::size_t>(Next - 1)];
        ++Next;
    }

    char Ch = '\0';

private:
    std::string_view Text;
    std::int32_t& Pos;
    std::int64_t Start;
    std::int64_t Next = 0;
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

// Reads the run of hex digits starting with the character in hand.
std::string ReadHexRun(Reader& r)
{
    std::string run;
    while (IsHexDigit(r.Ch)) {
        run += r.Ch;
        r.Get();
    }
    return run;
}

// Reads the run of binary digits in hand; the value wraps at 32 bits.
std::int32_t ReadBinRun(Reader& r)
{
    std::uint32_t acc = 0;
    while (IsBinDigit(r.Ch)) {
        acc = acc * 2 + static_cast<std::uint32_t>(r.Ch - '0');
        r.Get();
    }
    return static_cast<std::int32_t>(acc);
}

// A literal like 0FFH: must start with a decimal digit and end with H.
bool ReadSuffixHex(Reader& r, std::int32_t& value)
{
    r.Restart();
    if (!IsDigit(r.Ch)) return false;
    const std::string run = ReadHexRun(r);
    if (r.Ch != 'H' && r.Ch != 'h') return false;
    if (!HexToInt32(run, value)) {
        ErrorInfo info;
        info.Kind = ErrorKind::NumberTooLarge;
        info.Text = run + r.Ch;
        throw ConvertError(std::move(info));
    }
    return true;
}

// A literal like 1110B.
bool ReadSuffixBin(Reader& r, std::int32_t& value)
{
    r.Restart();
    if (!IsBinDigit(r.Ch)) return false;
    const std::int32_t v = ReadBinRun(r);
    if (r.Ch != 'B' && r.Ch != 'b') return false;
    value = v;
    return true;
}

// $1F, 0x1F, 0b11111 or decimal, after any spaces.
bool ReadPrefixed(Reader& r, std::int32_t& value)
{
    r.Restart();
    while (r.Ch == ' ') r.Get();

    auto hexAfterPrefix = [&]() {
        r.Get();
        if (!IsHexDigit(r.Ch)) return false;
        return HexToInt32(ReadHexRun(r), value);
    };

    if (r.Ch == '$') return hexAfterPrefix();
    if (!IsDigit(r.Ch)) return false;
    if (r.Ch == '0') {
        r.Get();
        if (r.Ch == 'X' || r.Ch == 'x') return hexAfterPrefix();
        if (r.Ch == 'B' || r.Ch == 'b') {
            r.Get();
            if (!IsBinDigit(r.Ch)) return false;
            value = ReadBinRun(r);
            return true;
        }
    }
    // Decimal; a leading zero already taken only adds nothing to the value.
    std::int64_t acc = 0;
    while (IsDigit(r.Ch)) {
        acc = acc * 10 + (r.Ch - '0');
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

bool ReadNumber(std::string_view Text, std::int32_t& Pos, std::int32_t& Value)
{
    if (Pos < 1) return false;
    Reader r(Text, Pos);
    std::int32_t v = 0;
    if (ReadSuffixHex(r, v) || ReadSuffixBin(r, v) || ReadPrefixed(r, v)) {
        Value = v;
        return true;
    }
    return false;
}

}  // namespace blinkcheck
