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
    for (unsigned B = 0; B < 256 && reported < 5; ++B) {
        if (data.Single[B] != glibc.Single[B] || data.Lead[B] != glibc.Lead[B]) {
            ADD_FAILURE() << "byte " << std::hex << B;
            ++reported;
        }
    }
    for (unsigned I = 0; I < 0x10000 && reported < 10; ++I) {
        if (data.Double[I] != glibc.Double[I]) {
            ADD_FAILURE() << "code " << std::hex << I << ": " << unsigned{data.Double[I]} << " vs "
                          << unsigned{glibc.Double[I]};
            ++reported;
        }
        if (data.Encode[I] != glibc.Encode[I]) {
            ADD_FAILURE() << "character U+" << std::hex << I << ": " << data.Encode[I] << " vs "
                          << glibc.Encode[I];
            ++reported;
        }
    }
    EXPECT_TRUE(data == glibc) << "regenerate with: build/tools/cp932/cp932-data > core/pattern/Cp932Data.cpp";
}

}  // namespace
}  // namespace blinkcheck
