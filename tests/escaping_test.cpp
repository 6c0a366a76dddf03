/*
 * Checks the escaping that lets any bytes be stored as a value on one name=value line, and the
 * reading back. Tables pin what EscapeText writes for awkward bytes and how UnescapeText reads
 * escapes, malformed ones included. The round-trip tests escape a text, pass the result through
 * ExpectSafe and unescape it again, first for chosen texts and then for 5000 random byte strings.
 * UnescapeText accepts more than EscapeText writes, so only that order of calls is held to give
 * the input back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "SettingText.h"

namespace blinkcheck {
namespace {

using namespace std::string_literals;

struct TextCase {
    const char* name;
    std::string in;
    std::string out;
};

TEST(EscapeText, EscapesOnlyWhatBreaksANameValueLine)
{
    // Only a CR directly before an LF becomes \n, so CR CR LF gives \x0D for the first CR and \n
    // for the pair. The zero byte case needs the s suffix, since a plain literal would end there.
    const TextCase cases[] = {
        {"equals sign", "a=b", "a\\x3Db"},
        {"path backslashes are doubled", "C:\\dir\\f.txt", "C:\\\\dir\\\\f.txt"},
        {"CR LF pair", "\r\n", "\\n"},
        {"lone CR", "\r", "\\x0D"},
        {"lone LF", "\n", "\\x0A"},
        {"LF CR is two lone breaks", "\n\r", "\\x0A\\x0D"},
        {"CR CR LF", "\r\r\n", "\\x0D\\n"},
        {"TAB", "a\tb", "a\\tb"},
        {"comma and quotes", ",\"'", "\\x2C\\x22\\x27"},
        {"zero byte", "a\0b"s, "a\\x00b"},
        {"control bytes 1, 31", "\x01\x1F", "\\x01\\x1F"},
        {"space and printable ASCII pass", " !#&()~", " !#&()~"},
        {"byte 127 passes", "\x7F", "\x7F"},
        {"high bytes pass", "\x80\xFF", "\x80\xFF"},
        {"trail byte 92 of a double-byte character is escaped like any backslash", "\x95\x5C",
         "\x95\\\\"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapeText(c.in), c.out);
    }
}

TEST(UnescapeText, ReadsEscapesAndKeepsTheRest)
{
    // Malformed escapes are read, not refused. In \x4G the \x is dropped and both characters stay,
    // while \x7 at the very end still gives byte 7.
    const TextCase cases[] = {
        {"hex escape", "\\x41", "A"},
        {"lower-case hex digits", "\\x3d", "="},
        {"hex escape with a bad second digit gives nothing for \\x", "\\x4G", "4G"},
        {"hex escape with no digit", "\\xZ1", "Z1"},
        {"\\x at the very end gives nothing", "ab\\x", "ab"},
        {"one hex digit at the end gives that byte", "\\x7", "\x07"},
        {"only two digits are taken", "\\x414", "A4"},
        {"letter escapes", "\\a\\b\\f\\r\\t\\v", "\a\b\f\r\t\v"},
        {"\\n is CR LF", "x\\ny", "x\r\ny"},
        {"unknown escape gives the byte", "\\q", "q"},
        {"escape letters are lower case only", "\\N\\X41", "NX41"},
        {"two backslashes give one", "\\\\", "\\"},
        {"backslash before a quote", "\\\"", "\""},
        {"a trailing backslash gives a zero byte", "ab\\", "ab\0"s},
        {"double-byte character with trail byte 92", "\x95\\\\", "\x95\x5C"},
        {"plain text", "abc=,", "abc=,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnescapeText(c.in), c.out);
    }
}

TEST(ByteToHex, GivesTwoUpperCaseDigits)
{
    // The leading zero matters because UnescapeText takes up to two digits: byte 10 written as \xA
    // before the text "1" would be read as byte A1.
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(0xA0), "A0");
    EXPECT_EQ(ByteToHex(255), "FF");
}

// The escaped form must be safe on one name=value line, whatever went in.
void ExpectSafe(const std::string& escaped)
{
    for (char ch : escaped) {
        // Where char is signed, bytes from 128 up are negative and would fail the test for 32
        // without this cast.
        const auto b = static_cast<unsigned char>(ch);
        ASSERT_TRUE(b >= 32 && ch != '=' && ch != ',' && ch != '"' && ch != '\'')
            << "unsafe byte " << int(b) << " in " << escaped;
    }
}

TEST(Escaping, RoundTripsAwkwardTexts)
{
    // The last field stays empty because the expected result here is the input itself.
    const TextCase cases[] = {
        {"line breaks of every kind", "a\r\nb\rc\nd\n\re\r\r\n", ""},
        {"backslashes before escape letters", "\\n\\x41\\\\t\\", ""},
        {"separators and quotes", "k=v,\"q\"'s'=", ""},
        {"TABs and zero bytes", "\t\0\t\0"s, ""},
        {"double-byte characters with trail 92", "\x95\x5C\x83\x5C\x5C", ""},
        {"ends in CR", "abc\r", ""},
        {"text that looks escaped", "\\x3D\\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string escaped = EscapeText(c.in);
        ExpectSafe(escaped);
        EXPECT_EQ(UnescapeText(escaped), c.in);
    }
}

TEST(Escaping, RoundTripsRandomByteStrings)
{
    // A fixed seed, so a failing string comes up again on the next run.
    std::mt19937 rng(20261215);
    // Half of the bytes come from the ones that need care, so they meet each other often.
    const std::string awkward = "\r\n\t\\=,\"'x0aA\0\x7F\x95"s;
    std::uniform_int_distribution<int> anyByte(0, 255);
    // Both ends of the range are included, hence size() - 1. The length below may be 0, so empty
    // strings occur too.
    std::uniform_int_distribution<std::size_t> pick(0, awkward.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 5000; ++round) {
        std::string s;
        const int n = length(rng);
        for (int i = 0; i < n; ++i) {
            s += (rng() & 1) ? awkward[pick(rng)] : static_cast<char>(anyByte(rng));
        }
        const std::string escaped = EscapeText(s);
        ExpectSafe(escaped);
        ASSERT_EQ(UnescapeText(escaped), s) << "escaped: " << escaped;
    }
}

}  // namespace
}  // namespace blinkcheck
