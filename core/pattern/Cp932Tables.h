#pragma once
// The CP932 (Shift-JIS) code page as plain tables, the form in which it is checked in
// (Cp932Data.cpp, generated from glibc's converter by tools/cp932) so that every build
// converts alike, also the browser's, whose C library has no CP932.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace blinkcheck {

inline constexpr char16_t kCp932NoChar = 0xFFFF;       // a byte or pair that is no character
inline constexpr std::uint16_t kCp932NoCode = 0xFFFF;  // a character with no CP932 code

// Second bytes of double-byte codes; a reader takes these with the first byte.
constexpr bool IsCp932TrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

struct Cp932RawTables {
    std::array<char16_t, 256> single{};  // character of a lone byte, or kCp932NoChar
    std::array<bool, 256> lead{};        // the byte starts a double-byte code
    std::vector<char16_t> doubleByte;       // [first << 8 | second] -> character, or kCp932NoChar
    std::vector<std::uint16_t> encode;   // [BMP character] -> code (first << 8 | second, or one
                                         // byte), or kCp932NoCode; no entries for surrogates
    bool operator==(const Cp932RawTables&) const = default;
};

// The checked-in tables.
Cp932RawTables Cp932FromData();

namespace cp932data {
// Trail bytes 0x40..0xFC of a lead byte's row in Double (0x7F is no trail byte: kCp932NoChar).
inline constexpr unsigned kTrailFirst = 0x40;
inline constexpr unsigned kTrailCount = 0xFD - 0x40;
extern const char16_t kSingle[257];  // the 256 entries and the literal's terminator
extern const char kLead[257];    // '1' where the byte is a lead byte, else '0'
extern const char16_t kDouble[];  // kTrailCount entries per lead byte, in byte order
extern const std::size_t kDoubleSize;
// Where the encoder writes another code than the first one (singles, then doubles in
// code order) that decodes to the character, or kCp932NoCode where it writes none.
struct EncodeOverride {
    char16_t character;
    std::uint16_t code;
};
extern const EncodeOverride kEncodeOverrides[];
extern const std::size_t kEncodeOverrideCount;
}  // namespace cp932data

}  // namespace blinkcheck
