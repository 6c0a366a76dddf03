#include "Cp932Glibc.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace blinkcheck {

namespace {

struct Converted {
    std::size_t Consumed = 0;
    std::size_t Produced = 0;
    int Err = 0;
    unsigned char Out[16] = {};
};

Converted RunIconv(iconv_t Cd, const unsigned char* In, std::size_t InLen)
{
    Converted R;
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    char* InPtr = const_cast<char*>(reinterpret_cast<const char*>(In));
    std::size_t InLeft = InLen;
    char* OutPtr = reinterpret_cast<char*>(R.Out);
    std::size_t OutLeft = sizeof R.Out;
    if (iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft) == static_cast<std::size_t>(-1))
        R.Err = errno;
    R.Consumed = InLen - InLeft;
    R.Produced = sizeof R.Out - OutLeft;
    return R;
}

// The single BMP character of a UTF-32LE conversion result, or kCp932NoChar.
char16_t SingleChar(const Converted& R, std::size_t WantConsumed)
{
    if (R.Err != 0 || R.Consumed != WantConsumed || R.Produced != 4) return kCp932NoChar;
    const std::uint32_t Cp = R.Out[0] | (R.Out[1] << 8) | (R.Out[2] << 16) |
                             (static_cast<std::uint32_t>(R.Out[3]) << 24);
    if (Cp >= 0xFFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return kCp932NoChar;
    return static_cast<char16_t>(Cp);
}

void AppendChar(std::string& Out, char16_t C)
{
    // Printable Japanese goes in as itself, so the table reads as text; the rest escaped.
    const bool plain = (C >= 0x3000 && C <= 0x9FFF) || (C >= 0xFF01 && C <= 0xFF9F && C != 0xFF3C);
    if (!plain) {
        char Buf[8];
        std::snprintf(Buf, sizeof Buf, "\\u%04X", static_cast<unsigned>(C));
        Out += Buf;
        return;
    }
    Out.push_back(static_cast<char>(0xE0 | (C >> 12)));
    Out.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (C & 0x3F)));
}

}  // namespace

Cp932RawTables Cp932FromGlibc()
{
    Cp932RawTables T;
    T.Single.fill(kCp932NoChar);
    T.Double.assign(0x10000, kCp932NoChar);
    T.Encode.assign(0x10000, kCp932NoCode);
    iconv_t Dec = iconv_open("UTF-32LE", "CP932");
    iconv_t Enc = iconv_open("CP932", "UTF-32LE");
    const iconv_t Failed = reinterpret_cast<iconv_t>(-1);
    if (Dec == Failed || Enc == Failed) {
        if (Dec != Failed) iconv_close(Dec);
        if (Enc != Failed) iconv_close(Enc);
        throw std::runtime_error("the system has no CP932 converter (glibc iconv)");
    }
    for (unsigned B = 0; B < 256; ++B) {
        const unsigned char In[1] = {static_cast<unsigned char>(B)};
        const Converted R = RunIconv(Dec, In, 1);
        T.Single[B] = SingleChar(R, 1);
        T.Lead[B] = R.Err == EINVAL;
    }
    for (unsigned First = 0; First < 256; ++First) {
        if (!T.Lead[First]) continue;
        for (unsigned Second = 0; Second < 256; ++Second) {
            if (!IsCp932TrailByte(static_cast<unsigned char>(Second))) continue;
            const unsigned char In[2] = {static_cast<unsigned char>(First),
                                         static_cast<unsigned char>(Second)};
            T.Double[First << 8 | Second] = SingleChar(RunIconv(Dec, In, 2), 2);
        }
    }
    for (std::uint32_t Cp = 0; Cp < 0xFFFF; ++Cp) {
        if (Cp >= 0xD800 && Cp <= 0xDFFF) continue;
        const unsigned char In[4] = {static_cast<unsigned char>(Cp),
                                     static_cast<unsigned char>(Cp >> 8), 0, 0};
        const Converted R = RunIconv(Enc, In, 4);
        if (R.Err != 0 || R.Consumed != 4) continue;
        if (R.Produced == 1) {
            T.Encode[Cp] = R.Out[0];
        } else if (R.Produced == 2 && T.Lead[R.Out[0]] && IsCp932TrailByte(R.Out[1])) {
            T.Encode[Cp] = static_cast<std::uint16_t>(R.Out[0] << 8 | R.Out[1]);
        }
    }
    iconv_close(Dec);
    iconv_close(Enc);
    return T;
}

std::string Cp932DataSource(const Cp932RawTables& T)
{
    using namespace cp932data;
    std::string Out =
        "// Generated from glibc's CP932 converter by tools/cp932 (cp932-data); do not edit.\n"
        "// tests/cp932_data_test.cpp checks that it still equals the converter.\n"
        "#include \"Cp932Tables.h\"\n\n"
        "namespace blinkcheck::cp932data {\n\n"
        "const char16_t kSingle[257] =\n";
    for (unsigned B = 0; B < 256; B += 16) {
        Out += "    u\"";
        for (unsigned I = B; I < B + 16; ++I) AppendChar(Out, T.Single[I]);
        Out += B + 16 < 256 ? "\"\n" : "\";\n\n";
    }
    Out += "const char kLead[257] =\n";
    for (unsigned B = 0; B < 256; B += 64) {
        Out += "    \"";
        for (unsigned I = B; I < B + 64; ++I) Out.push_back(T.Lead[I] ? '1' : '0');
        Out += B + 64 < 256 ? "\"\n" : "\";\n\n";
    }
    Out += "const char16_t kDouble[] =\n";
    std::size_t Rows = 0;
    for (unsigned B = 0; B < 256; ++B) {
        if (!T.Lead[B]) continue;
        ++Rows;
        char Head[32];
        std::snprintf(Head, sizeof Head, "    // %02X\n", B);
        Out += Head;
        for (unsigned I = 0; I < kTrailCount; I += 32) {
            Out += "    u\"";
            for (unsigned J = I; J < I + 32 && J < kTrailCount; ++J)
                AppendChar(Out, T.Double[B << 8 | (kTrailFirst + J)]);
            Out += "\"\n";
        }
    }
    Out += "    ;\nconst std::size_t kDoubleSize = " + std::to_string(Rows) + " * kTrailCount;\n\n";

    // What the data gives the encoder without overrides, to list the differences.
    std::vector<std::uint16_t> Derived(0x10000, kCp932NoCode);
    for (unsigned B = 0; B < 256; ++B) {
        if (T.Single[B] != kCp932NoChar && Derived[T.Single[B]] == kCp932NoCode)
            Derived[T.Single[B]] = static_cast<std::uint16_t>(B);
    }
    for (unsigned Code = 0; Code < 0x10000; ++Code) {
        const char16_t C = T.Double[Code];
        if (C != kCp932NoChar && Derived[C] == kCp932NoCode)
            Derived[C] = static_cast<std::uint16_t>(Code);
    }
    Out += "const EncodeOverride kEncodeOverrides[] = {\n";
    std::size_t Count = 0;
    for (unsigned C = 0; C < 0x10000; ++C) {
        if (Derived[C] == T.Encode[C]) continue;
        char Line[48];
        std::snprintf(Line, sizeof Line, "    {0x%04X, 0x%04X},\n", C, T.Encode[C]);
        Out += Line;
        ++Count;
    }
    if (Count == 0) Out += "    {0, 0},\n";
    Out += "};\nconst std::size_t kEncodeOverrideCount = " + std::to_string(Count) +
           ";\n\n}  // namespace blinkcheck::cp932data\n";
    return Out;
}

}  // namespace blinkcheck
