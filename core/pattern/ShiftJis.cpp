#include "ShiftJis.h"

#include "Cp932Tables.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace blinkcheck {

namespace {

constexpr char16_t NoChar = kCp932NoChar;
constexpr std::uint16_t NoCode = kCp932NoCode;
constexpr char16_t EscapeBase = 0xDC00;   // U+DC00+byte stands for a raw byte

constexpr bool IsTrailByte(unsigned char B)
{
    return IsCp932TrailByte(B);
}

constexpr bool IsHighSurrogate(char16_t C)
{
    return C >= 0xD800 && C <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t C)
{
    return C >= 0xDC00 && C <= 0xDFFF;
}
constexpr char32_t JoinSurrogates(char16_t High, char16_t Low)
{
    return 0x10000 + ((char32_t{High} - 0xD800) << 10) + (char32_t{Low} - 0xDC00);
}

// Lookup tables built once from the checked-in code page (Cp932Tables.h), so that
// converting a large file costs a table lookup per byte.
struct Cp932Tables {
    std::array<char16_t, 256> Single{};  // character of a lone byte, or NoChar
    std::array<bool, 256> Lead{};        // byte starts a double-byte code
    std::vector<char16_t> Double;        // [first << 8 | second] -> character, or NoChar
    std::vector<std::uint16_t> Encode;   // [UTF-16 unit] -> byte, first << 8 | second, or NoCode
    // Several codes can share a character (NEC and IBM duplicates). Encode holds
    // the one the encoder writes; in these copies only that code keeps the
    // character, for decoding where nothing may be lost.
    std::array<char16_t, 256> SingleExact{};
    std::vector<char16_t> DoubleExact;
};

Cp932Tables BuildTables()
{
    Cp932RawTables Raw = Cp932FromData();
    Cp932Tables T;
    T.Single = Raw.Single;
    T.Lead = Raw.Lead;
    T.Double = std::move(Raw.Double);
    T.Encode = std::move(Raw.Encode);

    T.SingleExact = T.Single;
    for (unsigned B = 0; B < 256; ++B) {
        if (T.Single[B] != NoChar && T.Encode[T.Single[B]] != B) T.SingleExact[B] = NoChar;
    }
    T.DoubleExact = T.Double;
    for (unsigned Code = 0; Code < 0x10000; ++Code) {
        if (T.Double[Code] != NoChar && T.Encode[T.Double[Code]] != Code)
            T.DoubleExact[Code] = NoChar;
    }
    // The escapes of raw bytes.
    for (unsigned B = 0; B < 256; ++B) T.Encode[EscapeBase + B] = static_cast<std::uint16_t>(B);
    return T;
}

const Cp932Tables& Tables()
{
    static const Cp932Tables T = BuildTables();
    return T;
}

void AppendCode(std::string& Out, std::uint16_t Code)
{
    if (Code > 0xFF) Out.push_back(static_cast<char>(Code >> 8));
    Out.push_back(static_cast<char>(Code & 0xFF));
}

void AppendUtf8(std::string& Out, char32_t Cp)
{
    if (Cp < 0x80) {
        Out.push_back(static_cast<char>(Cp));
    } else if (Cp < 0x800) {
        Out.push_back(static_cast<char>(0xC0 | (Cp >> 6)));
        Out.push_back(static_cast<char>(0x80 | (Cp & 0x3F)));
    } else if (Cp < 0x10000) {
        Out.push_back(static_cast<char>(0xE0 | (Cp >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((Cp >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (Cp & 0x3F)));
    } else {
        Out.push_back(static_cast<char>(0xF0 | (Cp >> 18)));
        Out.push_back(static_cast<char>(0x80 | ((Cp >> 12) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | ((Cp >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (Cp & 0x3F)));
    }
}

// Shared by the strict and the lossy encoder: Lossy puts '?' for what cannot be stored.
std::string Encode(std::u16string_view Text, bool Lossy)
{
    const Cp932Tables& T = Tables();
    std::string Out;
    Out.reserve(Text.size() * 2);
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (IsHighSurrogate(C) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
            // a character beyond the BMP: CP932 has none
            if (!Lossy) throw EncodeError(I, JoinSurrogates(C, Text[I + 1]));
            Out.push_back('?');
            ++I;
            continue;
        }
        const std::uint16_t Code = T.Encode[C];
        if (Code == NoCode) {
            if (!Lossy) throw EncodeError(I, C);
            Out.push_back('?');
            continue;
        }
        AppendCode(Out, Code);
    }
    return Out;
}

// Lossless keeps every byte that would not be written back the same way as its
// escape; otherwise those decode to their character and invalid bytes to U+FFFD.
std::u16string Decode(std::string_view Bytes, bool Lossless)
{
    const Cp932Tables& T = Tables();
    const char16_t* const Single = Lossless ? T.SingleExact.data() : T.Single.data();
    const char16_t* const Double = Lossless ? T.DoubleExact.data() : T.Double.data();
    const auto Invalid = [Lossless](unsigned B) {
        return Lossless ? static_cast<char16_t>(EscapeBase + B) : u'\uFFFD';
    };
    const std::size_t N = Bytes.size();
    const auto* In = reinterpret_cast<const unsigned char*>(Bytes.data());
    std::u16string Out(N, u'\0');  // never more units than bytes
    char16_t* P = Out.data();
    for (std::size_t I = 0; I < N;) {
        const unsigned B = In[I];
        if (T.Lead[B] && I + 1 < N && IsTrailByte(In[I + 1])) {
            const unsigned Second = In[I + 1];
            const char16_t C = Double[B << 8 | Second];
            if (C != NoChar) {
                *P++ = C;
            } else {
                // the pair stays a pair: its second byte is never read as text
                *P++ = Invalid(B);
                *P++ = Invalid(Second);
            }
            I += 2;
        } else {
            const char16_t C = Single[B];
            *P++ = C != NoChar ? C : Invalid(B);
            ++I;
        }
    }
    Out.resize(static_cast<std::size_t>(P - Out.data()));
    return Out;
}

}  // namespace

EncodeError::EncodeError(std::size_t Index, char32_t CodePoint)
    : Error([&] {
          ErrorInfo info;
          info.Kind = ErrorKind::Unstorable;
          info.Value = static_cast<std::int64_t>(CodePoint);
          return info;
      }()),
      Index_(Index),
      CodePoint_(CodePoint)
{
}

std::string CodePointName(char32_t CodePoint)
{
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "U+%04X", static_cast<unsigned>(CodePoint));
    return Buf;
}

std::u16string DecodeCp932(std::string_view Bytes)
{
    return Decode(Bytes, true);
}

std::string EncodeCp932(std::u16string_view Text)
{
    return Encode(Text, false);
}

std::string EncodeCp932Lossy(std::u16string_view Text)
{
    return Encode(Text, true);
}

std::string Cp932ToUtf8(std::string_view Bytes)
{
    return Utf16ToUtf8(Decode(Bytes, false));
}

int ZeroByteLine(std::string_view Bytes)
{
    const auto Zero = Bytes.find('\0');
    if (Zero == std::string_view::npos) return -1;
    int Line = 0;
    for (std::size_t I = 0; I < Zero; ++I) {
        if (Bytes[I] == '\n' || (Bytes[I] == '\r' && (I + 1 >= Zero || Bytes[I + 1] != '\n')))
            ++Line;
    }
    return Line;
}

std::string Utf16ToUtf8(std::u16string_view Text)
{
    std::string Out;
    Out.reserve(Text.size() * 3 / 2);
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (IsHighSurrogate(C) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
            AppendUtf8(Out, JoinSurrogates(C, Text[I + 1]));
            ++I;
        } else {
            AppendUtf8(Out,
                       IsHighSurrogate(C) || IsLowSurrogate(C) ? char32_t{0xFFFD} : char32_t{C});
        }
    }
    return Out;
}

std::vector<std::string> SplitLines(std::string_view Text)
{
    std::vector<std::string> Lines;
    ForEachLine(Text, [&Lines](std::string_view Line) { Lines.emplace_back(Line); });
    return Lines;
}

}  // namespace blinkcheck
