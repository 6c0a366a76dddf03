#pragma once
// Mixing two 24-bit pictures of equal size in a given proportion, in 4096ths, without
// floating point. The same arithmetic serves the off-screen bitmap path (every lamp, every
// frame) and the slow pixel-by-pixel canvas paths of the visible blend control.

#include <cstddef>
#include <cstdint>

namespace blinkcheck {

// A colour value laid out 0x00BBGGRR (red in the low byte).
using Color = std::uint32_t;

// A 24-bit pixel buffer someone else owns: rows of 3-byte pixels stored blue, green, red,
// row y starting at Bits + y * BytesPerLine. It can point into a QImage::Format_BGR888.
struct Bitmap24View {
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerLine = 0;
    std::uint8_t* bits = nullptr;
    // Tells buffers apart that may reuse an address: a new value for each buffer created
    // (0 when the owner does not say). Lets a user of the view see that the pixels were replaced.
    std::uint64_t identity = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0 || bits == nullptr; }
    std::uint8_t* ScanLine(int y) const { return bits + y * bytesPerLine; }
};

// The read-only counterpart of Bitmap24View, for the pictures being mixed.
struct ConstBitmap24View {
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerLine = 0;
    const std::uint8_t* bits = nullptr;

    ConstBitmap24View() = default;
    ConstBitmap24View(int w, int h, std::ptrdiff_t stride, const std::uint8_t* data)
        : width(w), height(h), bytesPerLine(stride), bits(data)
    {
    }
    ConstBitmap24View(const Bitmap24View& v)  // implicit: a writable view can be read too
        : width(v.width), height(v.height), bytesPerLine(v.bytesPerLine), bits(v.bits)
    {
    }

    bool IsEmpty() const { return width <= 0 || height <= 0 || bits == nullptr; }
    const std::uint8_t* ScanLine(int y) const { return bits + y * bytesPerLine; }
};

// Something pixels can be set on one at a time (a widget's painting surface).
class PixelCanvas {
public:
    virtual ~PixelCanvas() = default;
    // Sets the pixel at (x, y) to `color` (0x00BBGGRR). Points outside the surface are ignored.
    virtual void SetPixel(int x, int y, Color color) = 0;
};

// Weight of the first picture, in 4096ths, for a share `ratio` in percent:
// (ratio * 4096) div 100, truncated toward zero. Any ratio is accepted; outside 0..100 the
// weight is negative or above 4096, exact for every 32-bit ratio.
std::int64_t BlendWeight(std::int32_t ratio);

// One output byte: (w * a + (4096 - w) * b) div 4096, truncated toward zero, low 8 bits kept.
std::uint8_t BlendByte(std::int64_t w, std::uint8_t a, std::uint8_t b);

// Whether a and b can be mixed: both non-empty and of equal width and height.
bool CanBlend(ConstBitmap24View a, ConstBitmap24View b);

// Takes a 32-bit value with blue in byte 0, green in byte 1, red in byte 2 and returns the
// colour value 0x00BBGGRR; byte 3 of the input is dropped.
Color RgbToColor(std::uint32_t n);

// Writes the mix of a (share `ratio` percent) and b (the rest) into target at the same pixel
// positions, row by row. Does nothing and returns false unless CanBlend(a, b). Pixels beyond the
// target's width or height are not written (a smaller target gets the part that fits).
bool BlendToBitmap(Bitmap24View target, std::int32_t ratio, ConstBitmap24View a,
                   ConstBitmap24View b);

// Sets every pixel of the mix on `canvas` at (x + column, y + row), one SetPixel each.
// Does nothing and returns false unless CanBlend(a, b).
bool BlendToCanvas(PixelCanvas& canvas, int x, int y, std::int32_t ratio, ConstBitmap24View a,
                   ConstBitmap24View b);

// Like BlendToCanvas, but skips each pixel whose colour in a (as RgbToColor gives it) equals
// `key` in all 32 bits, leaving the canvas as it was there. A key with a non-zero top byte
// therefore skips nothing.
bool BlendToCanvasKeyed(PixelCanvas& canvas, int x, int y, std::int32_t ratio, ConstBitmap24View a,
                        ConstBitmap24View b, Color key);

}  // namespace blinkcheck
