/*
 * Expands the compact checked-in data into full lookup tables, one per direction. Decoding is
 * filled first, since the encoder table is derived by inverting it; the exceptions to that
 * inversion are written last.
 */
#include "Cp932Tables.h"

namespace blinkcheck {

Cp932RawTables Cp932FromData()
{
    using namespace cp932data;
    Cp932RawTables t;
    t.doubleByte.assign(0x10000, kCp932NoChar);
    t.encode.assign(0x10000, kCp932NoCode);
    std::size_t row = 0;
    for (unsigned b = 0; b < 256; ++b) {
        t.single[b] = kSingle[b];
        t.lead[b] = kLead[b] == '1';
        if (!t.lead[b]) continue;
        // Only lead bytes own a row, so row counts lead bytes met so far and is not b itself.
        for (unsigned i = 0; i < kTrailCount; ++i)
            t.doubleByte[b << 8 | (kTrailFirst + i)] = kDouble[row * kTrailCount + i];
        ++row;
    }
    // The encoder writes the first code that decodes to a character, except where listed.
    for (unsigned b = 0; b < 256; ++b) {
        if (t.single[b] != kCp932NoChar && t.encode[t.single[b]] == kCp932NoCode)
            t.encode[t.single[b]] = static_cast<std::uint16_t>(b);
    }
    for (unsigned code = 0; code < 0x10000; ++code) {
        const char16_t c = t.doubleByte[code];
        if (c != kCp932NoChar && t.encode[c] == kCp932NoCode)
            t.encode[c] = static_cast<std::uint16_t>(code);
    }
    // These assignments overwrite unconditionally, so they must follow both first-wins passes.
    for (std::size_t i = 0; i < kEncodeOverrideCount; ++i)
        t.encode[kEncodeOverrides[i].character] = kEncodeOverrides[i].code;
    return t;
}

}  // namespace blinkcheck
