// The checked-in CP932 tables (core/pattern/Cp932Data.cpp, which the desktop and the browser page
// both convert with) against glibc's converter they were made from.
#include <gtest/gtest.h>

#include "Cp932Glibc.h"
#include "Cp932Tables.h"

namespace blinkcheck {
namespace {

TEST(Cp932Data, EqualsGlibcConverter)
{
    const Cp932RawTables data = Cp932FromData();
    const Cp932RawTables glibc = Cp932FromGlibc();
    // Name the first few differences, so a changed converter says where.
    int reported = 0;
    for (unsigned b = 0; b < 256 && reported < 5; ++b) {
        if (data.single[b] != glibc.single[b] || data.lead[b] != glibc.lead[b]) {
            ADD_FAILURE() << "byte " << std::hex << b;
            ++reported;
        }
    }
    for (unsigned i = 0; i < 0x10000 && reported < 10; ++i) {
        if (data.doubleByte[i] != glibc.doubleByte[i]) {
            ADD_FAILURE() << "code " << std::hex << i << ": " << unsigned{data.doubleByte[i]} << " vs "
                          << unsigned{glibc.doubleByte[i]};
            ++reported;
        }
        if (data.encode[i] != glibc.encode[i]) {
            ADD_FAILURE() << "character U+" << std::hex << i << ": " << data.encode[i] << " vs "
                          << glibc.encode[i];
            ++reported;
        }
    }
    EXPECT_TRUE(data == glibc) << "regenerate with: build/tools/cp932/cp932-data > core/pattern/Cp932Data.cpp";
}

}  // namespace
}  // namespace blinkcheck
