/*
 * Checks that a LampRow paints a strip of lamps into a backing bitmap, mixing an unlit and a lit
 * picture by circuit level, and repaints no more than it has to. A test hands over the pictures
 * with SetPictures, calls Draw with levels and a lamp count, then compares the returned rectangle
 * and the bytes. The row remembers what it drew last, so the order of Draw calls matters within a
 * test. DrawEveryLamp is the memoryless reference, and the closing test sets it against the row
 * over hundreds of LampTick frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "LampRow.h"
#include "LampTick.h"

namespace blinkcheck {
namespace {

using Levels = std::array<std::int32_t, 101>;

// A 24-bit image owning its bytes; rows padded like a QImage's to 4 bytes.
struct Image {
    int width;
    int height;
    std::vector<std::uint8_t> bytes;

    // The fill covers the padding bytes too, so whole byte vectors can be compared. A 0 by 0 image
    // holds no bytes.
    Image(int w, int h, std::uint8_t fill)
        : width(w), height(h), bytes(static_cast<std::size_t>(Stride(w) * h), fill)
    {
    }
    // Rounds the row's bytes up to a multiple of 4: 5 pixels need 15 bytes, (15 + 3) / 4 * 4 = 16.
    static int Stride(int w) { return (w * 3 + 3) / 4 * 4; }
    // The views point into bytes, so the image must outlive them and the vector must not be
    // resized meanwhile.
    Bitmap24View View() { return {width, height, Stride(width), bytes.data()}; }
    ConstBitmap24View View() const { return {width, height, Stride(width), bytes.data()}; }
    const std::uint8_t* Pixel(int x, int y) const
    {
        return bytes.data() + static_cast<std::size_t>(y * Stride(width) + x * 3);
    }
};

// Picture pair for level checks: unlit all 0, lit all 200, so a pixel's byte tells the level.
struct Pictures {
    Image unlit;
    Image lit;
    Pictures(int w, int h) : unlit(w, h, 0), lit(w, h, 200) {}
};

// The blend functions take the level turned round, so level 100 passes 0 and level 20 passes 80.
// The expected byte goes through the library's own rounding, so the tests using it check which
// level a lamp shows, not the blend arithmetic.
std::uint8_t ByteForLevel(std::int32_t level)
{
    return BlendByte(BlendWeight(100 - level), 0, 200);
}

// The row drawn the plain way: every lamp blended afresh into a work bitmap and copied to
// (x, 1), clipped; dark lamps where there is no circuit to show.
void DrawEveryLamp(Image& backing, const Image& unlit, const Image& lit, const Levels& levels,
                   std::int32_t lampCount)
{
    const int w = unlit.width;
    // Running up to and including the quotient adds the cut lamp at the right: 23 / 5 = 4 gives
    // lamps 0 to 4, the last with 3 pixels. At width 25, lamp 5 starts outside and copies nothing.
    // The picture width must not be 0.
    for (int k = 0; k <= backing.width / w; ++k) {
        std::int32_t level = 0;
        // The count is tested first because a remainder by 0 is undefined. The bound of 100 keeps
        // the index inside the 101 levels.
        if (lampCount > 0 && k % lampCount <= 100) {
            level = levels[static_cast<std::size_t>(k % lampCount)];
        }
        Image work(w, unlit.height, 0);
        BlendToBitmap(work.View(), 100 - level, unlit.View(), lit.View());
        // Row 0 is never written, and picture rows that would fall below the backing image are
        // dropped.
        for (int y = 0; y < unlit.height && y + 1 < backing.height; ++y) {
            for (int x = 0; x < w && k * w + x < backing.width; ++x) {
                std::copy_n(work.Pixel(x, y), 3, backing.View().ScanLine(y + 1) + (k * w + x) * 3);
            }
        }
    }
}

// Circuits after the listed ones get level 0. The list must hold at most 101 values, as the copy
// has no bound of its own.
Levels LevelsOf(std::initializer_list<std::int32_t> values)
{
    Levels levels{};
    std::copy(values.begin(), values.end(), levels.begin());
    return levels;
}

TEST(LampRow, LampKShowsCircuitKModLampCount)
{
    Levels allLit{};
    // Full levels make the two cases without circuits meaningful: the darkness has to come from
    // the count.
    allLit.fill(100);
    const struct {
        const char* name;
        int lampWidth;
        int rowWidth;
        std::int32_t lampCount;
        Levels levels;
        std::vector<std::int32_t> lampLevels;  // level shown by lamp 0, 1, ...
    } cases[] = {
        {"step 14 of the first pattern: one dark lamp in each four",
         68,
         68 * 8 + 10,
         4,
         LevelsOf({0, 100, 100, 100}),
         {0, 100, 100, 100, 0, 100, 100, 100, 0}},
        {"step 13 moves it one place right",
         68,
         68 * 8 + 10,
         4,
         LevelsOf({100, 0, 100, 100}),
         {100, 0, 100, 100, 100, 0, 100, 100, 100}},
        {"6 circuits across 809 pixels: 12 lamps",
         68,
         809,
         6,
         LevelsOf({0, 20, 40, 60, 80, 100}),
         {0, 20, 40, 60, 80, 100, 0, 20, 40, 60, 80, 100}},
        {"9 circuits, circuit 8 dark",
         3,
         32,
         9,
         LevelsOf({10, 20, 30, 40, 50, 60, 70, 80, 0}),
         {10, 20, 30, 40, 50, 60, 70, 80, 0, 10, 20}},
        {"no circuits: every lamp dark", 5, 23, 0, allLit, {0, 0, 0, 0, 0}},
        {"negative count: every lamp dark", 5, 23, -2, allLit, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures pictures(c.lampWidth, 2);
        Image backing(c.rowWidth, 4, 0x77);
        LampRow row;
        row.SetPictures(pictures.unlit.View(), pictures.lit.View());
        row.Draw(backing.View(), c.levels, c.lampCount);
        // Checks the table itself, by rounding up: (554 + 67) / 68 = 9 lamps, the ninth being 10
        // pixels wide. A missing entry would otherwise leave a lamp unchecked.
        ASSERT_EQ(static_cast<int>(c.lampLevels.size()),
                  (c.rowWidth + c.lampWidth - 1) / c.lampWidth);
        for (std::size_t k = 0; k < c.lampLevels.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "lamp " << k);
            const int left = static_cast<int>(k) * c.lampWidth;
            // The first pixel in the upper picture row and the last in the lower one catch a lamp
            // that is shifted or cut short. For lamp 8 of the 554-pixel row they are x = 544 and x
            // = 553.
            const int right = std::min(left + c.lampWidth, c.rowWidth) - 1;
            EXPECT_EQ(backing.Pixel(left, 1)[0], ByteForLevel(c.lampLevels[k]));
            EXPECT_EQ(backing.Pixel(right, 2)[2], ByteForLevel(c.lampLevels[k]));
        }
    }
}

// Lamps one pixel wide with a count of 200 make lamp k show circuit k. Lamps 101 to 119 therefore
// ask for circuits that have no level.
TEST(LampRow, CircuitsBeyondTheLastLevelAreDark)
{
    Pictures pictures(1, 1);
    Image backing(120, 2, 0x77);
    Levels levels{};
    levels.fill(100);
    LampRow row;
    row.SetPictures(pictures.unlit.View(), pictures.lit.View());
    row.Draw(backing.View(), levels, 200);
    for (int k = 0; k < 120; ++k) {
        SCOPED_TRACE(testing::Message() << "lamp " << k);
        EXPECT_EQ(backing.Pixel(k, 1)[0], ByteForLevel(k <= 100 ? 100 : 0));
    }
}

// Pictures whose row r holds the byte 50 + r in both: where each picture row lands shows.
TEST(LampRow, DrawsAtRowOneClippedAndClearsNothing)
{
    const struct {
        const char* name;
        int width, height;
        // Given as x, y, width, height. The height is that of the visible part: a 3-row picture
        // placed at y = 1 in a 3-row backing image leaves 2 rows.
        PixelRect changed;
    } cases[] = {
        {"taller backing keeps the strip below", 150, 6, {0, 1, 150, 3}},
        {"short backing cuts the bottom rows", 150, 3, {0, 1, 150, 2}},
        {"a one-row backing gets nothing", 150, 1, {}},
        {"exact multiple of the lamp width: the extra lamp is outside", 136, 5, {0, 1, 136, 3}},
        {"narrower than one lamp", 30, 5, {0, 1, 30, 3}},
    };
    Image pictureA(68, 3, 0), pictureB(68, 3, 0);
    for (int r = 0; r < 3; ++r) {
        std::fill_n(pictureA.View().ScanLine(r), 68 * 3, static_cast<std::uint8_t>(50 + r));
        std::fill_n(pictureB.View().ScanLine(r), 68 * 3, static_cast<std::uint8_t>(50 + r));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image backing(c.width, c.height, 0x77);
        LampRow row;
        row.SetPictures(pictureA.View(), pictureB.View());
        // Levels 30 and 70 make no difference to the bytes, because both pictures are alike. Just
        // the placement is under test.
        EXPECT_EQ(row.Draw(backing.View(), LevelsOf({30, 70}), 2), c.changed);
        for (int y = 0; y < c.height; ++y) {
            const bool lampRow = y >= 1 && y <= 3;
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(backing.Pixel(x, y)[1], lampRow ? 50 + (y - 1) : 0x77)
                    << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(LampRow, ReportsOnlyTheLampsThatChanged)
{
    // Lamps 4 pixels wide in a 22-pixel row: lamps 0..5 show circuits 0 1 2 3 0 1, the last
    // one cut to 2 pixels.
    Pictures pictures(4, 2);
    Image backing(22, 4, 0);
    LampRow row;
    row.SetPictures(pictures.unlit.View(), pictures.lit.View());
    const struct {
        const char* name;
        Levels levels;
        // One rectangle encloses the changed lamps together with unchanged ones between them.
        // Lamps 1 and 5 span x = 4 to the row's end at 22, hence width 18, although lamps 2 to 4
        // stayed the same.
        PixelRect changed;
    } steps[] = {
        {"first frame draws the whole row", LevelsOf({0, 0, 0, 0}), {0, 1, 22, 2}},
        {"same levels draw nothing", LevelsOf({0, 0, 0, 0}), {}},
        {"circuit 1: lamps 1 and 5", LevelsOf({0, 100, 0, 0}), {4, 1, 18, 2}},
        {"circuit 0: lamps 0 and 4", LevelsOf({90, 100, 0, 0}), {0, 1, 20, 2}},
        {"circuit 2: lamp 2 alone", LevelsOf({90, 100, 50, 0}), {8, 1, 4, 2}},
    };
    // The steps share one row and one backing image, so each expected rectangle is the difference
    // from the step before. Reordering the table would change the results.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto before = backing.bytes;
        const PixelRect changed = row.Draw(backing.View(), step.levels, 4);
        EXPECT_EQ(changed, step.changed);
        for (int y = 0; y < backing.height; ++y) {
            for (int x = 0; x < backing.width; ++x) {
                const bool inside = x >= changed.x && x < changed.x + changed.width &&
                                    y >= changed.y && y < changed.y + changed.height;
                if (!inside) {
                    const auto at = static_cast<std::size_t>(y * Image::Stride(22) + x * 3);
                    ASSERT_EQ(backing.bytes[at], before[at]) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(LampRow, RedrawsEverythingWhenWhatItDrewMayBeGone)
{
    Pictures pictures(4, 2);
    const Levels levels = LevelsOf({100, 40});
    // Starts from the same 0x11 as the backing image, since row 0 and the padding keep that byte
    // and the comparison includes them.
    const auto drawnRow = [&](int width) {
        Image expected(width, 3, 0x11);
        DrawEveryLamp(expected, pictures.unlit, pictures.lit, levels, 2);
        return expected.bytes;
    };

    LampRow row;
    row.SetPictures(pictures.unlit.View(), pictures.lit.View());
    Image backing(18, 3, 0x11);
    row.Draw(backing.View(), levels, 2);

    SCOPED_TRACE("painted over without telling the row: it trusts what it drew");
    std::fill(backing.bytes.begin(), backing.bytes.end(), 0x11);
    // Draw goes by the levels it remembers and does not look at the pixels. Code that paints over
    // the row must therefore call Invalidate, or the lamps stay missing until their level changes.
    EXPECT_TRUE(row.Draw(backing.View(), levels, 2).IsEmpty());

    SCOPED_TRACE("after Invalidate");
    row.Invalidate();
    EXPECT_EQ(row.Draw(backing.View(), levels, 2), (PixelRect{0, 1, 18, 2}));
    EXPECT_EQ(backing.bytes, drawnRow(18));

    SCOPED_TRACE("a new backing image at the same address, told by its identity");
    std::fill(backing.bytes.begin(), backing.bytes.end(), 0x11);
    Bitmap24View renewed = backing.View();
    // Address, size and levels are as before, so the identity alone has to cause the full redraw.
    renewed.identity = 42;
    EXPECT_EQ(row.Draw(renewed, levels, 2), (PixelRect{0, 1, 18, 2}));
    EXPECT_EQ(backing.bytes, drawnRow(18));

    SCOPED_TRACE("a new backing image of another size");
    Image wider(26, 3, 0x11);
    EXPECT_EQ(row.Draw(wider.View(), levels, 2), (PixelRect{0, 1, 26, 2}));
    EXPECT_EQ(wider.bytes, drawnRow(26));

    SCOPED_TRACE("new pictures");
    Pictures brighter(4, 2);
    // The levels do not change here, so the repaint has to come from SetPictures dropping what the
    // row remembers.
    std::fill(brighter.unlit.bytes.begin(), brighter.unlit.bytes.end(), 90);
    row.SetPictures(brighter.unlit.View(), brighter.lit.View());
    EXPECT_EQ(row.Draw(wider.View(), levels, 2), (PixelRect{0, 1, 26, 2}));
    Image expected(26, 3, 0x11);
    DrawEveryLamp(expected, brighter.unlit, brighter.lit, levels, 2);
    EXPECT_EQ(wider.bytes, expected.bytes);
}

TEST(LampRow, DrawsNothingWithPicturesThatCannotBeMixed)
{
    const struct {
        const char* name;
        Image unlit, lit;
    } cases[] = {
        {"different widths", Image(4, 2, 0), Image(5, 2, 0)},
        {"different heights", Image(4, 2, 0), Image(4, 3, 0)},
        {"no pictures", Image(0, 0, 0), Image(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LampRow row;
        row.SetPictures(c.unlit.View(), c.lit.View());
        EXPECT_FALSE(row.CanDraw());
        EXPECT_EQ(row.LampWidth(), 0);
        Image backing(20, 4, 0x77);
        const auto before = backing.bytes;
        // The circuits are fully lit, so a row that drew anyway would be likely to show in the
        // bytes.
        EXPECT_TRUE(row.Draw(backing.View(), LevelsOf({100, 100}), 2).IsEmpty());
        EXPECT_EQ(backing.bytes, before);
    }
}

// Frames of the real tick with a changing pattern, circuit count, afterglow and levels set
// by hand outside 0..100: after every frame the backing image must hold exactly what drawing
// every lamp afresh gives, on pictures with varied bytes.
TEST(LampRow, MatchesDrawingEveryLampEveryFrame)
{
    // A fixed seed makes the pictures the same on every run, so a failing frame can be reproduced.
    std::mt19937 random(7);
    Image unlit(5, 3, 0), lit(5, 3, 0);
    for (auto& b : unlit.bytes) b = static_cast<std::uint8_t>(random());
    for (auto& b : lit.bytes) b = static_cast<std::uint8_t>(random());

    // 23 cuts the fifth lamp to 3 pixels, 25 holds exactly five lamps, and 64 holds twelve and a
    // cut one.
    for (const int width : {23, 25, 64}) {
        SCOPED_TRACE(testing::Message() << "row width " << width);
        PlaybackState s;
        ResetPlayback(s, 0);
        s.pattern = {14, 13, 11, 7, 0xFF, 0, 0x55};
        s.lampCount = 4;
        LampRow row;
        row.SetPictures(unlit.View(), lit.View());
        // Both images live through all 300 frames, so a lamp the row wrongly skips stays visible
        // as a difference.
        Image backing(width, 5, 0x3C), expected(width, 5, 0x3C);
        for (std::uint32_t frame = 1; frame <= 300; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            if (frame % 50 == 0) {
                // The first entry comes last: frame 50 takes index 1, a count of 0, and frame 300
                // wraps to index 0, a count of 6.
                const std::int32_t counts[] = {6, 0, 9, 3, -1, 4};
                s.lampCount = counts[frame / 50 % 6];
            }
            if (frame % 37 == 0) {
                // Set before the tick, so the tick starts from the odd value: -20 at frame 37, 150
                // at frame 74.
                s.lampLevel[1] = frame % 2 == 0 ? 150 : -20;
            }
            // Speeds 0 to 119 give intervals of 10 to 24 ms around the 22 ms frame. From speed 110
            // on, one frame is not enough for a step, so frames with and without steps mix.
            LampTick(s, static_cast<int>(random() % 120), static_cast<int>(random() % 91),
                     frame * 22, true);
            row.Draw(backing.View(), s);
            DrawEveryLamp(expected, unlit, lit, s.lampLevel, s.lampCount);
            ASSERT_EQ(backing.bytes, expected.bytes);
        }
    }
}

}  // namespace
}  // namespace blinkcheck
