/*
 * Mixes two equal-sized 24-bit pictures with integer weights that add up to 4096. The percentage
 * becomes a weight once per call and then applies to blue, green and red bytes alike. The bitmap
 * path picks a fast or a general row loop by that weight, while the canvas paths share one
 * per-pixel template and differ only in which pixels they skip.
 */
#include "BlendMath.h"

#include <algorithm>

namespace blinkcheck {

namespace {

constexpr std::int64_t kOne = 4096;

// One row of bytes for a weight in 0..4096: every term is non-negative and below 2^21, so
// 32-bit arithmetic and a shift give the same bytes as the general formula, and vectorise.
void BlendRowInRange(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, int count,
                     std::int32_t w)
{
    const std::int32_t v = static_cast<std::int32_t>(kOne) - w;
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>((w * a[i] + v * b[i]) >> 12);
    }
}

void BlendRowAnyWeight(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, int count,
                       std::int64_t w)
{
    for (int i = 0; i < count; ++i) {
        out[i] = BlendByte(w, a[i], b[i]);
    }
}

std::uint32_t PixelAt(const std::uint8_t* p)
{
    // Reads three single bytes, because a four-byte load could run past the buffer at its last
    // pixel.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

template <typename Skip>
bool BlendPixels(PixelCanvas& canvas, int x, int y, std::int32_t ratio, ConstBitmap24View a,
                 ConstBitmap24View b, Skip skip)
{
    if (!CanBlend(a, b)) {
        return false;
    }
    const std::int64_t w = BlendWeight(ratio);
    for (int row = 0; row < a.height; ++row) {
        const std::uint8_t* pa = a.ScanLine(row);
        const std::uint8_t* pb = b.ScanLine(row);
        for (int col = 0; col < a.width; ++col, pa += 3, pb += 3) {
            // Tests the first picture's colour before mixing; the loop header still advances both
            // pointers for a skipped pixel.
            if (skip(RgbToColor(PixelAt(pa)))) {
                continue;
            }
            const std::uint8_t mixed[3] = {BlendByte(w, pa[0], pb[0]), BlendByte(w, pa[1], pb[1]),
                                           BlendByte(w, pa[2], pb[2])};
            canvas.SetPixel(x + col, y + row, RgbToColor(PixelAt(mixed)));
        }
    }
    return true;
}

}  // namespace

std::int64_t BlendWeight(std::int32_t ratio)
{
    // Widened before multiplying, as a large ratio times 4096 overflows 32 bits. A ratio of 33
    // gives 135168 / 100 = 1351.
    return static_cast<std::int64_t>(ratio) * kOne / 100;
}

std::uint8_t BlendByte(std::int64_t w, std::uint8_t a, std::uint8_t b)
{
    const std::int64_t sum = w * a + (kOne - w) * b;
    // Division truncates toward zero where a shift would round down, which matters for negative
    // sums: w 6144, a 0, b 255 give -522240 / 4096 = -127, stored as 129, not 128.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(sum / kOne) & 0xFF);
}

bool CanBlend(ConstBitmap24View a, ConstBitmap24View b)
{
    return !a.IsEmpty() && !b.IsEmpty() && a.width == b.width && a.height == b.height;
}

Color RgbToColor(std::uint32_t n)
{
    return ((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF);
}

bool BlendToBitmap(Bitmap24View target, std::int32_t ratio, ConstBitmap24View a,
                   ConstBitmap24View b)
{
    if (!CanBlend(a, b)) {
        return false;
    }
    if (target.IsEmpty()) {
        return true;
    }
    const int rows = std::min(a.height, target.height);
    // Counts only pixel bytes, so any padding at the end of a target row is left alone.
    const int bytes = std::min(a.width, target.width) * 3;
    const std::int64_t w = BlendWeight(ratio);
    for (int y = 0; y < rows; ++y) {
        // Ratios 0 to 100 land here; 101 already gives weight 4136 and takes the general loop.
        if (w >= 0 && w <= kOne) {
            BlendRowInRange(target.ScanLine(y), a.ScanLine(y), b.ScanLine(y), bytes,
                            static_cast<std::int32_t>(w));
        } else {
            BlendRowAnyWeight(target.ScanLine(y), a.ScanLine(y), b.ScanLine(y), bytes, w);
        }
    }
    return true;
}

bool BlendToCanvas(PixelCanvas& canvas, int x, int y, std::int32_t ratio, ConstBitmap24View a,
                   ConstBitmap24View b)
{
    return BlendPixels(canvas, x, y, ratio, a, b, [](Color) { return false; });
}

bool BlendToCanvasKeyed(PixelCanvas& canvas, int x, int y, std::int32_t ratio, ConstBitmap24View a,
                        ConstBitmap24View b, Color key)
{
    return BlendPixels(canvas, x, y, ratio, a, b, [key](Color c) { return c == key; });
}

}  // namespace blinkcheck
