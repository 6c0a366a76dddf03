// The CP932 codec: what each byte sequence decodes to, that decoding then
// encoding gives back every byte, and what cannot be stored.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ShiftJis.h"

namespace blinkcheck {
namespace {

// Holds the CP932 functions to literal cases and to round trips over generated bytes. A byte that
// belongs to no character decodes to 0xDC00 plus its value, and this convention ties the decoding,
// round-trip and encoding tests together. The strict and the lossy encoder get the same inputs:
// they must agree where the text can be stored, and part where one throws EncodeError and the
// other writes a question mark. Case names go through SCOPED_TRACE, so a failure tells which row
// broke.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(ShiftJisTest, DecodesEachKindOfByteSequence)
{
    // ED 40 stands for the same kanji as FA 5C, U+7E8A, so decoding both to it would lose which
    // one was in the file; the duplicate becomes DCED DC40 instead. After a lead byte, LF, CR and
    // space stay themselves because they cannot be second bytes, while the 5C of 85 5C is escaped
    // with its lead.
    const DecodeCase cases[] = {
        {"ascii letters and digits", "LOOP 3", u"LOOP 3"},
        {"backslash and tilde stay ascii", "\\~", u"\\~"},
        {"half-width katakana", "\xB1\xDD", u"\uFF71\uFF9D"},
        {"kanji whose second byte is a backslash", "\x95\x5C", u"\u8868"},
        {"kanji whose second byte is a letter", "\x83\x41", u"\u30A2"},
        {"horizontal bar 815C", "\x81\x5C", u"\u2015"},
        {"wave dash 8160 is the full-width tilde", "\x81\x60", u"\uFF5E"},
        {"IBM extension kanji", "\xFA\x5C", u"\u7E8A"},
        {"user-defined area", "\xF0\x40", u"\uE000"},
        {"byte 80 is no character", "\x80", u"\xDC80"},
        {"byte A0 is no character", "\xA0", u"\xDCA0"},
        {"byte FF is no character", "\xFF", u"\xDCFF"},
        {"lead byte at the end", "a\x81", u"a\xDC81"},
        {"lead byte before LF keeps the line break", "\x81\n", u"\xDC81\n"},
        {"lead byte before CR keeps the line break", "\x81\r", u"\xDC81\r"},
        {"lead byte before a space", "\x81 ", u"\xDC81 "},
        {"unassigned pair keeps its backslash second byte", "\x85\x5C", u"\xDC85\xDC5C"},
        {"NEC-selected duplicate of an IBM kanji stays bytes", "\xED\x40", u"\xDCED\xDC40"},
        {"NEC row 13 duplicate of a JIS symbol stays bytes", "\x87\x90", u"\xDC87\xDC90"},
        {"IBM duplicate of a NEC numeral stays bytes", "\xFA\x4A", u"\xDCFA\xDC4A"},
        {"zero byte is a character here", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCp932(c.bytes), c.text);
    }
}

// Encoding undoes decoding, so no two files load as the same text: this covers
// the duplicate codes and the pairs that are not characters.
TEST(ShiftJisTest, EveryTwoByteSequenceComesBackUnchanged)
{
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            // The braces list two chars, so the string has length two even when a byte is zero.
            const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
            ASSERT_EQ(EncodeCp932(DecodeCp932(bytes)), bytes) << std::hex << first << ' ' << second;
        }
    }
}

TEST(ShiftJisTest, RandomBytesComeBackUnchanged)
{
    // A fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 rng(20261215);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 1999, which lets characters start at odd and even offsets, unlike
        // the pairs above.
        std::string bytes(rng() % 2000, '\0');
        for (char& b : bytes) b = static_cast<char>(rng());
        ASSERT_EQ(EncodeCp932(DecodeCp932(bytes)), bytes) << "round " << round;
    }
}

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string bytes;
};

TEST(ShiftJisTest, EncodesWhatCp932CanStore)
{
    // Some rows work in one direction only: U+00A5 is written as 5C, which decodes to a backslash,
    // and U+301C as 81 60, which decodes to U+FF5E. The title's bytes are split into two literals
    // because "\x94" followed by 2 would be read as one longer hex escape.
    const EncodeCase cases[] = {
        {"empty", u"", ""},
        {"ascii", u"END", "END"},
        {"kanji with backslash second byte", u"\u8868", "\x95\x5C"},
        {"japanese title", u"6-4\u706F2\u6EC5",
         "6-4\x93\x94"
         "2\x96\xC5"},
        {"yen sign is written as 5C", u"\u00A5", "\x5C"},
        {"JIS wave dash is written as 8160", u"\u301C", "\x81\x60"},
        {"minus sign is written as 817C", u"\u2212", "\x81\x7C"},
        {"byte escapes become their bytes", u"\xDC80\xDCFF\xDC41", "\x80\xFF\x41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeCp932(c.text), c.bytes);
        EXPECT_EQ(EncodeCp932Lossy(c.text), c.bytes);
    }
}

struct UnstorableCase {
    const char* name;
    std::u16string text;
    // Counted in UTF-16 units, for the first character that cannot be stored.
    std::size_t index;
    char32_t codePoint;
    std::string lossy;
};

TEST(ShiftJisTest, UnstorableCharactersAreReportedWhereTheyAre)
{
    // Pairing comes before the byte escapes: DC80 alone would be stored as byte 80, but D800 DC80
    // is 0x10000 + 0x80 = 0x10080. The lossy text has one question mark per code point, so a
    // surrogate pair gives one, not two.
    const UnstorableCase cases[] = {
        {"emoji as a surrogate pair", u"ab\U0001F600c", 2, U'\U0001F600', "ab?c"},
        {"latin letter with accent", u"caf\u00E9", 3, U'\u00E9', "caf?"},
        {"hangul", u"\uD55C", 0, U'\uD55C', "?"},
        {"lone high surrogate", u"x\xD800y", 1, 0xD800, "x?y"},
        {"lone low surrogate outside the byte escapes", u"\xDD00", 0, 0xDD00, "?"},
        {"high surrogate before a byte escape is a pair", u"\xD800\xDC80", 0, 0x10080, "?"},
        {"first of several", u"\u00E9\U0001F600", 0, U'\u00E9', "??"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            EncodeCp932(c.text);
            // Reached only when the strict encoder returns normally.
            ADD_FAILURE() << "no EncodeError";
        } catch (const EncodeError& e) {
            EXPECT_EQ(e.Index(), c.index);
            EXPECT_EQ(e.CodePoint(), c.codePoint);
            EXPECT_EQ(e.Info().value, static_cast<std::int64_t>(c.codePoint));
        }
        EXPECT_EQ(EncodeCp932Lossy(c.text), c.lossy);
    }
}

TEST(ShiftJisTest, CodePointNamesHaveAtLeastFourDigits)
{
    EXPECT_EQ(CodePointName(U'A'), "U+0041");
    EXPECT_EQ(CodePointName(U'\u00E9'), "U+00E9");
    EXPECT_EQ(CodePointName(U'\U0001F600'), "U+1F600");
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string utf8;
};

TEST(ShiftJisTest, ConvertsToUtf8ForTheTerminal)
{
    // For display the duplicate ED 40 shows its kanji, though DecodeCp932 keeps it as two escapes.
    const Utf8Case cases[] = {
        {"ascii", "LOOP", "LOOP"},
        {"kanji with backslash second byte", "\x95\x5C", "\xE8\xA1\xA8"},
        {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},
        {"invalid byte",
         "a\x80"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"lead byte before LF", "\x81\n", "\xEF\xBF\xBD\n"},
        {"duplicate code shows its character", "\xED\x40", "\xE7\xBA\x8A"},
        {"unassigned pair is two replacement characters", "\x85\x5C", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8);
    }
}

TEST(ShiftJisTest, Utf16ToUtf8JoinsPairsAndReplacesLoneSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(u"a\u8868\U0001F600"), "a\xE8\xA1\xA8\xF0\x9F\x98\x80");
    // Here DC80 is no byte escape but a lone surrogate, so it becomes U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(Utf16ToUtf8(u"\xDC80x\xD800"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

}  // namespace
}  // namespace blinkcheck
