/*
 * Checks how ReadNumber takes one number, in binary, hex or decimal notation, out of a line of
 * text at a 1-based position. The first table gives both pos and value a fresh copy per case, so
 * the result and a value left alone on failure both show. The second test fixes where pos stands
 * afterwards. The third covers suffix-H literals too large for 32 bits, which end in a
 * ConvertError, where oversize $, 0x and decimal numbers return false.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Errors.h"
#include "NumberReader.h"

namespace blinkcheck {
namespace {

// No case expects this as a number it read, so finding it afterwards shows that ReadNumber wrote
// nothing.
constexpr std::int32_t kUntouched = 0x5A5A5A5A;

struct ReadCase {
    const char* name;
    std::string text;
    // 1-based: in "12" position 0 lies before the text and 3 just past it, and both must give
    // false.
    std::int32_t pos;
    bool result;
    std::int32_t value;  // Untouched when the value must keep its old content
};

TEST(ReadNumber, ReadsEachNotationAndLeavesValueAloneOnFailure)
{
    // A suffix form has to start right at pos. A blank in front rules it out: "0FFH" is hex, but "
    // 0AH" stops after the 0 and gives 0, and " 0b101" gives 5 where "0b101" stops at the suffix b
    // and gives 0. Binary keeps the low 32 bits, so a 34-digit literal ending in 1 gives 1.
    // Leading zeros don't count toward the eight hex digits.
    const ReadCase cases[] = {
        {"binary suffix", "1110B", 1, true, 14},
        {"binary suffix with leading zero", "0110B", 1, true, 6},
        {"binary zero", "0000B", 1, true, 0},
        {"10B is binary, not hex 10B", "10B", 1, true, 2},
        {"lower-case binary suffix", "101b", 1, true, 5},
        {"binary wraps silently at 32 bits", "1" + std::string(32, '0') + "1B", 1, true, 1},
        {"binary of 32 ones is -1", std::string(32, '1') + "B", 1, true, -1},
        {"hex suffix", "0FFH", 1, true, 255},
        {"hex suffix holding the digit B", "1BH", 1, true, 27},
        {"lower-case hex suffix and digits", "0ffh", 1, true, 255},
        {"hex suffix must start with a decimal digit", "FFH", 1, false, kUntouched},
        {"hex suffix of 8 digits wraps to negative", "0FFFFFFFFH", 1, true, -1},
        {"hex suffix 80000000H is the smallest int", "80000000H", 1, true, INT32_MIN},
        {"leading zeros are not significant digits", "0000000012345678H", 1, true, 0x12345678},
        {"dollar hex", "$1F", 1, true, 31},
        {"dollar hex of 8 digits wraps", "$FFFFFFFF", 1, true, -1},
        {"dollar hex beyond 32 bits is no number", "$100000000", 1, false, kUntouched},
        {"dollar without digits", "$", 1, false, kUntouched},
        {"0x hex", "0x1f", 1, true, 31},
        {"0x without digits", "0x", 1, false, kUntouched},
        {"0x beyond 32 bits is no number", " 0x123456789", 1, false, kUntouched},
        {"0b101 at the start is zero with suffix b", "0b101", 1, true, 0},
        {"0b alone is zero with suffix b", "0b", 1, true, 0},
        {"0b101 after a space uses the prefix form", " 0b101", 1, true, 5},
        {"0b prefix needs a binary digit", " 0b2", 1, false, kUntouched},
        {"decimal", "12", 1, true, 12},
        {"lone zero", "0", 1, true, 0},
        {"leading zero is part of the decimal", "07", 1, true, 7},
        {"double zero", "00", 1, true, 0},
        {"zero then a letter reads the zero", "0A", 1, true, 0},
        {"trailing text is ignored", "12X", 1, true, 12},
        {"largest decimal", "2147483647", 1, true, INT32_MAX},
        {"decimal above 32 bits is no number", "2147483648", 1, false, kUntouched},
        {"eleven nines", "99999999999", 1, false, kUntouched},
        {"many leading zeros", std::string(40, '0') + "12", 1, true, 12},
        {"spaces before a decimal", "   7", 1, true, 7},
        {"spaces before a suffix literal read it as decimal", " 0AH", 1, true, 0},
        {"TAB is not skipped", "\t7", 1, false, kUntouched},
        {"empty text", "", 1, false, kUntouched},
        {"minus sign", "-5", 1, false, kUntouched},
        {"plus sign", "+5", 1, false, kUntouched},
        {"letters only", "END", 1, false, kUntouched},
        {"count after LOOP and a space", "LOOP 3", 5, true, 3},
        {"LOOP 10B with a space reads decimal 10", "LOOP 10B", 5, true, 10},
        {"LOOP10B without a space reads binary", "LOOP10B", 5, true, 2},
        {"LOOP 0AH with a space reads decimal 0", "LOOP 0AH", 5, true, 0},
        {"LOOP with a TAB before the count", "LOOP\t3", 5, false, kUntouched},
        {"position past the end", "12", 3, false, kUntouched},
        {"position far past the end", "12", INT32_MAX, false, kUntouched},
        {"position 0 is outside the text", "12", 0, false, kUntouched},
        {"negative position", "12", -4, false, kUntouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t pos = c.pos;
        std::int32_t value = kUntouched;
        EXPECT_EQ(ReadNumber(c.text, pos, value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ReadNumber, LeavesPosOnTheLastCharacterExamined)
{
    std::int32_t value = 0;
    std::int32_t pos = 1;
    ASSERT_TRUE(ReadNumber("12X", pos, value));
    EXPECT_EQ(pos, 3);

    // Position 5 is the blank after LOOP. It is skipped, the 3 at position 6 is read, and pos
    // stops at 7 in a text of six characters.
    pos = 5;
    ASSERT_TRUE(ReadNumber("LOOP 3", pos, value));
    EXPECT_EQ(pos, 7);  // one past the end, where the run of digits stopped
}

struct OversizeCase {
    const char* name;
    std::string text;
    std::int32_t pos;
    std::string literal;  // what the message must name
};

// Nine significant digits are one too many for 32 bits: 00100000000h loses two zeros and still has
// nine. The error text must hold the literal as written, with its zeros and lower-case h, but
// without the LOOP in front.
TEST(ReadNumberErrors, OversizeHexSuffixLiteralThrowsNamingTheText)
{
    const OversizeCase cases[] = {
        {"nine significant digits", "123456789H", 1, "123456789H"},
        {"nine digits after leading zeros", "00100000000h", 1, "00100000000h"},
        {"directly after LOOP", "LOOP123456789H", 5, "123456789H"},
        {"long run", std::string(60, '9') + "H", 1, std::string(60, '9') + "H"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t pos = c.pos;
        std::int32_t value = kUntouched;
        try {
            ReadNumber(c.text, pos, value);
            // Non-fatal, so the check of value below and the remaining cases still run.
            ADD_FAILURE() << "no ConvertError";
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.Kind(), ErrorKind::NumberTooLarge);
            EXPECT_EQ(e.Info().text, c.literal);
        }
        EXPECT_EQ(value, kUntouched);
    }
}

}  // namespace
}  // namespace blinkcheck
