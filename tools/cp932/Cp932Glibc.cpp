#include "Cp932Glibc.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace blinkcheck {

namespace {

struct Converted {
    std::size_t consumed = 0;
    std::size_t produced = 0;
    int err = 0;
    unsigned char out[16] = {};
};

Converted RunIconv(iconv_t cd, const unsigned char* in, std::size_t inLen)
{
    Converted r;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in));
    std::size_t inLeft = inLen;
    char* outPtr = reinterpret_cast<char*>(r.out);
    std::size_t outLeft = sizeof r.out;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        r.err = errno;
    r.consumed = inLen - inLeft;
    r.produced = sizeof r.out - outLeft;
    return r;
}

// The single BMP character of a UTF-32LE conversion result, or kCp932NoChar.
char16_t SingleChar(const Converted& r, std::size_t wantConsumed)
{
    if (r.err != 0 || r.consumed != wantConsumed || r.produced != 4) return kCp932NoChar;
    const std::uint32_t cp = r.out[0] | (r.out[1] << 8) | (r.out[2] << 16) |
                             (static_cast<std::uint32_t>(r.out[3]) << 24);
    if (cp >= 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kCp932NoChar;
    return static_cast<char16_t>(cp);
}

void AppendChar(std::string& out, char16_t c)
{
    // Printable Japanese goes in as itself, so the table reads as text; the rest escaped.
    const bool plain = (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9F && c != 0xFF3C);
    if (!plain) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
        out += buf;
        return;
    }
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

}  // namespace

Cp932RawTables Cp932FromGlibc()
{
    Cp932RawTables t;
    t.single.fill(kCp932NoChar);
    t.doubleByte.assign(0x10000, kCp932NoChar);
    t.encode.assign(0x10000, kCp932NoCode);
    iconv_t dec = iconv_open("UTF-32LE", "CP932");
    iconv_t enc = iconv_open("CP932", "UTF-32LE");
    const iconv_t failed = reinterpret_cast<iconv_t>(-1);
    if (dec == failed || enc == failed) {
        if (dec != failed) iconv_close(dec);
        if (enc != failed) iconv_close(enc);
        throw std::runtime_error("the system has no CP932 converter (glibc iconv)");
    }
    for (unsigned b = 0; b < 256; ++b) {
        const unsigned char in[1] = {static_cast<unsigned char>(b)};
        const Converted r = RunIconv(dec, in, 1);
        t.single[b] = SingleChar(r, 1);
        t.lead[b] = r.err == EINVAL;
    }
    for (unsigned first = 0; first < 256; ++first) {
        if (!t.lead[first]) continue;
        for (unsigned second = 0; second < 256; ++second) {
            if (!IsCp932TrailByte(static_cast<unsigned char>(second))) continue;
            const unsigned char in[2] = {static_cast<unsigned char>(first),
                                         static_cast<unsigned char>(second)};
            t.doubleByte[first << 8 | second] = SingleChar(RunIconv(dec, in, 2), 2);
        }
    }
    for (std::uint32_t cp = 0; cp < 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const unsigned char in[4] = {static_cast<unsigned char>(cp),
                                     static_cast<unsigned char>(cp >> 8), 0, 0};
        const Converted r = RunIconv(enc, in, 4);
        if (r.err != 0 || r.consumed != 4) continue;
        if (r.produced == 1) {
            t.encode[cp] = r.out[0];
        } else if (r.produced == 2 && t.lead[r.out[0]] && IsCp932TrailByte(r.out[1])) {
            t.encode[cp] = static_cast<std::uint16_t>(r.out[0] << 8 | r.out[1]);
        }
    }
    iconv_close(dec);
    iconv_close(enc);
    return t;
}

std::string Cp932DataSource(const Cp932RawTables& t)
{
    using namespace cp932data;
    std::string out =
        "// Generated from glibc's CP932 converter by tools/cp932 (cp932-data); do not edit.\n"
        "// tests/cp932_data_test.cpp checks that it still equals the converter.\n"
        "#include \"Cp932Tables.h\"\n\n"
        "namespace blinkcheck::cp932data {\n\n"
        "const char16_t kSingle[257] =\n";
    for (unsigned b = 0; b < 256; b += 16) {
        out += "    u\"";
        for (unsigned i = b; i < b + 16; ++i) AppendChar(out, t.single[i]);
        out += b + 16 < 256 ? "\"\n" : "\";\n\n";
    }
    out += "const char kLead[257] =\n";
    for (unsigned b = 0; b < 256; b += 64) {
        out += "    \"";
        for (unsigned i = b; i < b + 64; ++i) out.push_back(t.lead[i] ? '1' : '0');
        out += b + 64 < 256 ? "\"\n" : "\";\n\n";
    }
    out += "const char16_t kDouble[] =\n";
    std::size_t rows = 0;
    for (unsigned b = 0; b < 256; ++b) {
        if (!t.lead[b]) continue;
        ++rows;
        char head[32];
        std::snprintf(head, sizeof head, "    // %02X\n", b);
        out += head;
        for (unsigned i = 0; i < kTrailCount; i += 32) {
            out += "    u\"";
            for (unsigned j = i; j < i + 32 && j < kTrailCount; ++j)
                AppendChar(out, t.doubleByte[b << 8 | (kTrailFirst + j)]);
            out += "\"\n";
        }
    }
    out += "    ;\nconst std::size_t kDoubleSize = " + std::to_string(rows) + " * kTrailCount;\n\n";

    // What the data gives the encoder without overrides, to list the differences.
    std::vector<std::uint16_t> derived(0x10000, kCp932NoCode);
    for (unsigned b = 0; b < 256; ++b) {
        if (t.single[b] != kCp932NoChar && derived[t.single[b]] == kCp932NoCode)
            derived[t.single[b]] = static_cast<std::uint16_t>(b);
    }
    for (unsigned code = 0; code < 0x10000; ++code) {
        const char16_t c = t.doubleByte[code];
        if (c != kCp932NoChar && derived[c] == kCp932NoCode)
            derived[c] = static_cast<std::uint16_t>(code);
    }
    out += "const EncodeOverride kEncodeOverrides[] = {\n";
    std::size_t count = 0;
    for (unsigned c = 0; c < 0x10000; ++c) {
        if (derived[c] == t.encode[c]) continue;
        char line[48];
        std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X},\n", c, t.encode[c]);
        out += line;
        ++count;
    }
    if (count == 0) out += "    {0, 0},\n";
    out += "};\nconst std::size_t kEncodeOverrideCount = " + std::to_string(count) +
           ";\n\n}  // namespace blinkcheck::cp932data\n";
    return out;
}

}  // namespace blinkcheck
