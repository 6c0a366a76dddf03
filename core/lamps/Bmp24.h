#pragma once
// Uncompressed 24-bit BMP files read without a GUI toolkit, and a 24-bit image that owns its
// pixels. The exporter reads the lamp pictures this way.

#include <cstdint>
#include <string_view>
#include <vector>

#include "BlendMath.h"

namespace blinkcheck {

// A 24-bit image owning its pixels: packed rows (Width * 3 bytes each, no padding) of
// blue, green, red, top row first.
struct Image24 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image24() = default;
    Image24(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3)
    {
    }
    std::ptrdiff_t BytesPerLine() const { return static_cast<std::ptrdiff_t>(width) * 3; }
    Bitmap24View View() { return {width, height, BytesPerLine(), pixels.data()}; }
    ConstBitmap24View View() const { return {width, height, BytesPerLine(), pixels.data()}; }
    bool operator==(const Image24&) const = default;
};

// Reads a BMP file of 24 bits per pixel without compression (bottom-up or top-down rows).
// Returns an empty image (0 x 0) for anything else or for a file cut short.
Image24 ReadBmp24(std::string_view bytes);

// A copy of `view` as an image of its own.
Image24 CopyImage(ConstBitmap24View view);

}  // namespace blinkcheck
