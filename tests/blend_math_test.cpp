/*
 * Checks the fixed-point mixing of two packed 24-bit pictures, from the weight and a single byte
 * up to whole bitmaps and a drawing canvas. The tests fill small pictures, pass views of their
 * bytes to the blend functions and compare the result with literal bytes, or with the pixels a
 * recording canvas collected. The expected numbers pin down the rounding, the wrap to 8 bits and
 * the byte order. The refusal cases also show that a mismatch leaves the target untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "BlendMath.h"

namespace blinkcheck {
namespace {

// A packed 24-bit image owning its bytes, rows of width * 3 + padding bytes.
struct Image {
    int width;
    int height;
    int padding = 0;
    std::vector<std::uint8_t> bytes;

    // The buffer gets its full size here and the tests never resize it, so the pointers given out
    // by View and Pixel hold as long as the image lives. A width or height of 0 gives an empty
    // buffer, which the mismatch test uses.
    Image(int w, int h, std::uint8_t fill, int pad = 0)
        : width(w),
          height(h),
          padding(pad),
          bytes(static_cast<std::size_t>((w * 3 + pad) * h), fill)
    {
    }
    // The third value is the row stride in bytes, padding included: a width of 3 with 3 bytes of
    // padding gives 12. The view owns nothing.
    Bitmap24View View() { return {width, height, width * 3 + padding, bytes.data()}; }
    std::uint8_t* Pixel(int x, int y) { return View().ScanLine(y) + x * 3; }
    // The arguments come in memory order, blue first, so pure blue is (255, 0, 0).
    void Set(int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r)
    {
        std::uint8_t* p = Pixel(x, y);
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
};

// Records the pixels set on it.
class RecordingCanvas : public PixelCanvas {
public:
    // The key is (x, y), so iteration runs by x first and a second write to the same pixel
    // replaces the colour of the first.
    std::map<std::pair<int, int>, Color> pixels;
    void SetPixel(int x, int y, Color color) override { pixels[{x, y}] = color; }
};

TEST(BlendWeight, IsTheShareIn4096thsTruncatedTowardZero)
{
    // The weight is ratio * 4096 / 100, for example 33 * 4096 / 100 = 1351.68, cut to 1351. The
    // product for a large ratio exceeds 32 bits, hence the 64-bit weight.
    const struct {
        const char* name;
        std::int32_t ratio;
        std::int64_t weight;
    } cases[] = {
        {"whole", 100, 4096},
        {"none", 0, 0},
        {"half", 50, 2048},
        {"a third truncates down", 33, 1351},
        {"negative truncates toward zero", -33, -1351},
        {"minus half", -50, -2048},
        {"oversized", 150, 6144},
        {"largest 32-bit ratio does not overflow", INT32_MAX, 87960930181LL},
        {"smallest 32-bit ratio does not overflow", INT32_MIN, -87960930222LL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BlendWeight(c.ratio), c.weight);
    }
}

// Each row blends a 2 x 1 image pair with the edge values swapped between the two pixels, so
// both the (a, b) and the (b, a) order of a byte pair are checked in all three channels.
TEST(BlendToBitmap, MixesEachByteAtTheEdgeValues)
{
    // At ratio 33 the weight is 1351: 255 * 1351 / 4096 = 84.1 gives 84, and with the bytes
    // swapped 255 * 2745 / 4096 = 170.9 gives 170. At ratio -50 the result is -127.5, cut to -127,
    // whose low 8 bits are 129; swapped, 382 wraps to 126.
    const struct {
        const char* name;
        std::int32_t ratio;
        std::uint8_t a, b;
        std::uint8_t ab;  // result for first = a, second = b
        std::uint8_t ba;  // result for first = b, second = a
    } cases[] = {
        {"ratio 100 reproduces the first picture", 100, 255, 0, 255, 0},
        {"ratio 100 with mid values", 100, 17, 200, 17, 200},
        {"ratio 0 reproduces the second picture", 0, 255, 0, 0, 255},
        {"ratio 50 rounds both halves down", 50, 255, 0, 127, 127},
        {"ratio 33", 33, 255, 0, 84, 170},
        {"ratio 1", 1, 255, 0, 2, 252},
        {"ratio 99", 99, 255, 0, 252, 2},
        {"ratio -50 keeps the low 8 bits of a negative result", -50, 255, 0, 129, 126},
        {"ratio 150 overshoots and wraps", 150, 255, 0, 126, 129},
        {"ratio 200 with equal bytes stays", 200, 77, 77, 77, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts with a byte that no row expects, so a pixel left unwritten fails the
        // comparison.
        Image first(2, 1, 0), second(2, 1, 0), target(2, 1, 0x5A);
        first.Set(0, 0, c.a, c.a, c.a);
        first.Set(1, 0, c.b, c.b, c.b);
        second.Set(0, 0, c.b, c.b, c.b);
        second.Set(1, 0, c.a, c.a, c.a);
        ASSERT_TRUE(BlendToBitmap(target.View(), c.ratio, first.View(), second.View()));
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(target.Pixel(0, 0)[channel], c.ab) << "channel " << channel;
            EXPECT_EQ(target.Pixel(1, 0)[channel], c.ba) << "channel " << channel;
        }
        // The single-byte function must agree with what the bitmap path stored.
        EXPECT_EQ(BlendByte(BlendWeight(c.ratio), c.a, c.b), c.ab);
    }
}

TEST(BlendToBitmap, EqualColoursStayAtEveryRatio)
{
    // The pure blue background of the lamp pictures must stay pure blue at every brightness.
    Image first(1, 1, 0), second(1, 1, 0), target(1, 1, 0);
    first.Set(0, 0, 255, 0, 0);
    second.Set(0, 0, 255, 0, 0);
    // This holds only if the two products are added before the division. Divided one by one at
    // ratio 33, they would give 84 + 170 = 254 and the blue would drift.
    for (std::int32_t ratio = 0; ratio <= 100; ++ratio) {
        SCOPED_TRACE(ratio);
        ASSERT_TRUE(BlendToBitmap(target.View(), ratio, first.View(), second.View()));
        EXPECT_EQ(target.Pixel(0, 0)[0], 255);
        EXPECT_EQ(target.Pixel(0, 0)[1], 0);
        EXPECT_EQ(target.Pixel(0, 0)[2], 0);
    }
}

TEST(BlendToBitmap, WritesOnlyThePicturesAreaAndKeepsRowPadding)
{
    Image first(2, 2, 10), second(2, 2, 10);
    Image target(3, 3, 0xEE, 3);
    ASSERT_TRUE(BlendToBitmap(target.View(), 50, first.View(), second.View()));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const bool inside = x < 2 && y < 2;
            EXPECT_EQ(target.Pixel(x, y)[1], inside ? 10 : 0xEE);
        }
        // Three pixels take 9 bytes, so the padding starts at offset 9 of the 12-byte row; its
        // first and last bytes are checked.
        const std::uint8_t* pad = target.View().ScanLine(y) + 9;
        EXPECT_EQ(pad[0], 0xEE);
        EXPECT_EQ(pad[2], 0xEE);
    }
}

TEST(BlendToBitmap, ASmallerTargetGetsThePartThatFits)
{
    Image first(3, 3, 200), second(3, 3, 200);
    Image target(2, 1, 0);
    ASSERT_TRUE(BlendToBitmap(target.View(), 40, first.View(), second.View()));
    EXPECT_EQ(target.Pixel(0, 0)[0], 200);
    EXPECT_EQ(target.Pixel(1, 0)[2], 200);
}

TEST(BlendRoutines, DoNothingUnlessThePicturesMatch)
{
    const struct {
        const char* name;
        int w1, h1, w2, h2;
    } cases[] = {
        {"different widths", 2, 1, 3, 1},
        {"different heights", 2, 1, 2, 2},
        {"first picture empty", 0, 0, 2, 1},
        {"second picture empty", 2, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image first(c.w1, c.h1, 1), second(c.w2, c.h2, 2), target(4, 4, 0x33);
        // The copy is compared as a whole after the refused call, which catches a write anywhere
        // in the target.
        const auto before = target.bytes;
        EXPECT_FALSE(CanBlend(first.View(), second.View()));
        EXPECT_FALSE(BlendToBitmap(target.View(), 50, first.View(), second.View()));
        EXPECT_EQ(target.bytes, before);
        RecordingCanvas canvas;
        EXPECT_FALSE(BlendToCanvas(canvas, 0, 0, 50, first.View(), second.View()));
        EXPECT_FALSE(BlendToCanvasKeyed(canvas, 0, 0, 50, first.View(), second.View(), 0));
        EXPECT_TRUE(canvas.pixels.empty());
    }
}

TEST(RgbToColor, SwapsBlueAndRedAndDropsTheTopByte)
{
    const struct {
        const char* name;
        std::uint32_t in;
        Color out;
    } cases[] = {
        {"blue in byte 0 becomes byte 2", 0x000000FF, 0x00FF0000},
        {"red in byte 2 becomes byte 0", 0x00FF0000, 0x000000FF},
        {"green stays", 0x0000FF00, 0x0000FF00},
        {"top byte dropped", 0xAA123456, 0x00563412},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RgbToColor(c.in), c.out);
    }
}

TEST(BlendToCanvas, SetsEveryPixelAtTheOffsetInColourOrder)
{
    // Ratio 100 reproduces the first picture, so the canvas must hold its colours exactly. Blue 1,
    // green 2, red 3 becomes 0x00010203, with blue in the third byte. Comparing whole maps also
    // catches extra pixels.
    Image first(2, 1, 0), second(2, 1, 0);
    first.Set(0, 0, 0x01, 0x02, 0x03);  // blue 1, green 2, red 3
    first.Set(1, 0, 0xFF, 0x00, 0x00);
    RecordingCanvas canvas;
    ASSERT_TRUE(BlendToCanvas(canvas, 10, 20, 100, first.View(), second.View()));
    const std::map<std::pair<int, int>, Color> expected{{{10, 20}, 0x00010203},
                                                        {{11, 20}, 0x00FF0000}};
    EXPECT_EQ(canvas.pixels, expected);
}

TEST(BlendToCanvasKeyed, SkipsPixelsWhoseFirstPictureColourIsTheKey)
{
    // Pixel 0 of the first picture is pure blue (the lamp background), pixel 1 white; the
    // second picture is black, so the key is compared with the first picture, not the mix.
    Image first(2, 1, 0), second(2, 1, 0);
    first.Set(0, 0, 255, 0, 0);
    first.Set(1, 0, 255, 255, 255);
    // The key is compared as a complete canvas colour with a zero top byte. That is why 0x01FF0000
    // matches nothing although its lower bytes are pure blue.
    const struct {
        const char* name;
        Color key;
        std::vector<int> drawn;  // x of the pixels set
    } cases[] = {
        {"key equal to the background skips it", 0x00FF0000, {1}},
        {"key equal to white skips the white pixel", 0x00FFFFFF, {0}},
        {"key in the file's byte order (blue in byte 0) matches nothing", 0x000000FF, {0, 1}},
        {"key with a top byte matches no pixel", 0x01FF0000, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        ASSERT_TRUE(BlendToCanvasKeyed(canvas, 0, 0, 50, first.View(), second.View(), c.key));
        std::vector<int> drawn;
        for (const auto& [at, colour] : canvas.pixels) {
            drawn.push_back(at.first);
        }
        EXPECT_EQ(drawn, c.drawn);
        // The white pixel is missing when its colour is the key, and at() would then throw. Mixed
        // half and half with black, 255 becomes 127, or 0x7F, in each channel.
        if (canvas.pixels.count({1, 0}) != 0) {
            EXPECT_EQ(canvas.pixels.at({1, 0}), 0x007F7F7Fu);
        }
    }
}

}  // namespace
}  // namespace blinkcheck
