#include "Cp932Tables.h"

namespace blinkcheck {

Cp932RawTables Cp932FromData()
{
    using namespace cp932data;
    Cp932RawTables T;
    T.Double.assign(0x10000, kCp932NoChar);
    T.Encode.assign(0x10000, kCp932NoCode);
    std::size_t row = 0;
    for (unsigned B = 0; B < 256; ++B) {
        T.Single[B] = kSingle[B];
        T.Lead[B] = kLead[B] == '1';
        if (!T.Lead[B]) continue;
        for (unsigned I = 0; I < kTrailCount; ++I)
            T.Double[B << 8 | (kTrailFirst + I)] = kDouble[row * kTrailCount + I];
        ++row;
    }
    // The encoder writes the first code that decodes to a character, except where listed.
    for (unsigned B = 0; B < 256; ++B) {
        if (T.Single[B] != kCp932NoChar && T.Encode[T.Single[B]] == kCp932NoCode)
            T.Encode[T.Single[B]] = static_cast<std::uint16_t>(B);
    }
    for (unsigned Code = 0; Code < 0x10000; ++Code) {
        const char16_t C = T.Double[Code];
        if (C != kCp932NoChar && T.Encode[C] == kCp932NoCode)
            T.Encode[C] = static_cast<std::uint16_t>(Code);
    }
    for (std::size_t I = 0; I < kEncodeOverrideCount; ++I)
        T.Encode[kEncodeOverrides[I].Char] = kEncodeOverrides[I].Code;
    return T;
}

}  // namespace blinkcheck
