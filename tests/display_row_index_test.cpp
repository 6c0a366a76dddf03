#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "DisplayRowIndex.h"

namespace blinkcheck {
namespace {

// Checks the index against plain prefix sums of `rows`: the rows before every paragraph,
// the paragraph of every row, and the kept sums' own invariant.
void ExpectIndexOf(const DisplayRowIndex& index, const std::vector<std::int32_t>& rows)
{
    ASSERT_TRUE(index.IsConsistent());
    ASSERT_EQ(index.ParagraphCount(), static_cast<int>(rows.size()));
    std::int64_t before = 0;
    for (int p = 0; p < static_cast<int>(rows.size()); ++p) {
        ASSERT_EQ(index.RowsBefore(p), before) << "paragraph " << p;
        for (std::int32_t r = 0; r < rows[static_cast<std::size_t>(p)]; ++r) {
            ASSERT_EQ(index.ParagraphOfRow(before + r), p) << "row " << before + r;
        }
        before += rows[static_cast<std::size_t>(p)];
    }
    EXPECT_EQ(index.RowsBefore(index.ParagraphCount()), before);
    EXPECT_EQ(index.Total(), before);
}

// Random edits as the editor makes them (one paragraph rewrapped, paragraphs split, joined
// or replaced), each compared with the sums computed afresh.
TEST(DisplayRowIndexTest, KeepsItsSumsThroughRandomEdits)
{
    std::mt19937 random(20261216);
    auto rowsOfParagraph = [&] { return static_cast<std::int32_t>(1 + random() % 5); };
    std::vector<std::int32_t> rows(37);
    for (auto& r : rows) r = rowsOfParagraph();
    DisplayRowIndex index;
    index.Assign(rows);
    ExpectIndexOf(index, rows);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int count = static_cast<int>(rows.size());
        const int from = static_cast<int>(random() % static_cast<unsigned>(count));
        if (random() % 2 == 0) {
            const std::int32_t r = rowsOfParagraph();
            rows[static_cast<std::size_t>(from)] = r;
            index.Set(from, r);
        } else {
            const int removed =
                1 + static_cast<int>(random() % static_cast<unsigned>(std::min(4, count - from)));
            std::vector<std::int32_t> added(1 + random() % 4);
            for (auto& r : added) r = rowsOfParagraph();
            rows.erase(rows.begin() + from, rows.begin() + from + removed);
            rows.insert(rows.begin() + from, added.begin(), added.end());
            index.Replace(from, removed, added);
        }
        ExpectIndexOf(index, rows);
    }
}

TEST(DisplayRowIndexTest, OneParagraphAndPowersOfTwo)
{
    for (const std::size_t n : {1u, 2u, 8u, 9u, 64u}) {
        SCOPED_TRACE(n);
        std::vector<std::int32_t> rows(n, 1);
        rows.back() = 3;
        DisplayRowIndex index;
        index.Assign(rows);
        ExpectIndexOf(index, rows);
    }
}

}  // namespace
}  // namespace blinkcheck
