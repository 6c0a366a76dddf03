#include "ShiftJis.h"

#include "Cp932Tables.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace blinkcheck {

namespace {

constexpr char16_t kNoChar = kCp932NoChar;
constexpr std::uint16_t kNoCode = kCp932NoCode;
constexpr char16_t kEscapeBase = 0xDC00;  // U+DC00+byte stands for a raw byte

constexpr bool IsTrailByte(unsigned char b)
{
    return IsCp932TrailByte(b);
}

constexpr bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr char32_t JoinSurrogates(char16_t high, char16_t low)
{
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

// Lookup tables built once from the checked-in code page (Cp932Tables.h), so that
// converting a large file costs a table lookup per byte.
struct Cp932Tables {
    std::array<char16_t, 256> single{};  // character of a lone byte, or NoChar
    std::array<bool, 256> lead{};        // byte starts a double-byte code
    std::vector<char16_t> doubleByte;       // [first << 8 | second] -> character, or NoChar
    std::vector<std::uint16_t> encode;   // [UTF-16 unit] -> byte, first << 8 | second, or NoCode
    // Several codes can share a character (NEC and IBM duplicates). Encode holds
    // the one the encoder writes; in these copies only that code keeps the
    // character, for decoding where nothing may be lost.
    std::array<char16_t, 256> singleExact{};
    std::vector<char16_t> doubleExact;
};

Cp932Tables BuildTables()
{
    Cp932RawTables raw = Cp932FromData();
    Cp932Tables t;
    t.single = raw.single;
    t.lead = raw.lead;
    t.doubleByte = std::move(raw.doubleByte);
    t.encode = std::move(raw.encode);

    t.singleExact = t.single;
    for (unsigned b = 0; b < 256; ++b) {
        if (t.single[b] != kNoChar && t.encode[t.single[b]] != b) t.singleExact[b] = kNoChar;
    }
    t.doubleExact = t.doubleByte;
    for (unsigned code = 0; code < 0x10000; ++code) {
        if (t.doubleByte[code] != kNoChar && t.encode[t.doubleByte[code]] != code)
            t.doubleExact[code] = kNoChar;
    }
    // The escapes of raw bytes.
    for (unsigned b = 0; b < 256; ++b) t.encode[kEscapeBase + b] = static_cast<std::uint16_t>(b);
    return t;
}

const Cp932Tables& Tables()
{
    static const Cp932Tables kT = BuildTables();
    return kT;
}

void AppendCode(std::string& out, std::uint16_t code)
{
    if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Shared by the strict and the lossy encoder: Lossy puts '?' for what cannot be stored.
std::string Encode(std::u16string_view text, bool lossy)
{
    const Cp932Tables& t = Tables();
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // a character beyond the BMP: CP932 has none
            if (!lossy) throw EncodeError(i, JoinSurrogates(c, text[i + 1]));
            out.push_back('?');
            ++i;
            continue;
        }
        const std::uint16_t code = t.encode[c];
        if (code == kNoCode) {
            if (!lossy) throw EncodeError(i, c);
            out.push_back('?');
            continue;
        }
        AppendCode(out, code);
    }
    return out;
}

// Lossless keeps every byte that would not be written back the same way as its
// escape; otherwise those decode to their character and invalid bytes to U+FFFD.
std::u16string Decode(std::string_view bytes, bool lossless)
{
    const Cp932Tables& t = Tables();
    const char16_t* const single = lossless ? t.singleExact.data() : t.single.data();
    const char16_t* const doubleTable = lossless ? t.doubleExact.data() : t.doubleByte.data();
    const auto invalid = [lossless](unsigned b) {
        return lossless ? static_cast<char16_t>(kEscapeBase + b) : u'\uFFFD';
    };
    const std::size_t n = bytes.size();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    std::u16string out(n, u'\0');  // never more units than bytes
    char16_t* p = out.data();
    for (std::size_t i = 0; i < n;) {
        const unsigned b = in[i];
        if (t.lead[b] && i + 1 < n && IsTrailByte(in[i + 1])) {
            const unsigned second = in[i + 1];
            const char16_t c = doubleTable[b << 8 | second];
            if (c != kNoChar) {
                *p++ = c;
            } else {
                // the pair stays a pair: its second byte is never read as text
                *p++ = invalid(b);
                *p++ = invalid(second);
            }
            i += 2;
        } else {
            const char16_t c = single[b];
            *p++ = c != kNoChar ? c : invalid(b);
            ++i;
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

}  // namespace

EncodeError::EncodeError(std::size_t index, char32_t codePoint)
    : Error([&] {
          ErrorInfo info;
          info.kind = ErrorKind::Unstorable;
          info.value = static_cast<std::int64_t>(codePoint);
          return info;
      }()),
      index_(index),
      codePoint_(codePoint)
{
}

std::string CodePointName(char32_t codePoint)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(codePoint));
    return buf;
}

std::u16string DecodeCp932(std::string_view bytes)
{
    return Decode(bytes, true);
}

std::string EncodeCp932(std::u16string_view text)
{
    return Encode(text, false);
}

std::string EncodeCp932Lossy(std::u16string_view text)
{
    return Encode(text, true);
}

std::size_t Utf16ColumnOf(std::u16string_view text, std::size_t byteColumn)
{
    const Cp932Tables& t = Tables();
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        // A pair beyond the BMP, and any character CP932 lacks, is one '?'.
        const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        const std::uint16_t code = pair ? kNoCode : t.encode[c];
        const std::size_t length = code != kNoCode && code > 0xFF ? 2 : 1;
        if (bytes + length > byteColumn) break;
        bytes += length;
        i += pair ? 2 : 1;
    }
    return i;
}

std::string Cp932ToUtf8(std::string_view bytes)
{
    return Utf16ToUtf8(Decode(bytes, false));
}

int ZeroByteLine(std::string_view bytes)
{
    const auto zero = bytes.find('\0');
    if (zero == std::string_view::npos) return -1;
    int line = 0;
    for (std::size_t i = 0; i < zero; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= zero || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, JoinSurrogates(c, text[i + 1]));
            ++i;
        } else {
            AppendUtf8(out,
                       IsHighSurrogate(c) || IsLowSurrogate(c) ? char32_t{0xFFFD} : char32_t{c});
        }
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

}  // namespace blinkcheck
