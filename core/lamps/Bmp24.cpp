/*
 * Turns an uncompressed 24-bit BMP, or a view of pixels held elsewhere, into an image with packed
 * rows, top row first. The reader checks signature, header size, format, dimensions and file
 * length, and gives an empty image at the first mismatch. It allocates only after that, so a short
 * file claiming a huge picture costs no memory.
 */
#include "Bmp24.h"

#include <cstring>
#include <limits>

namespace blinkcheck {

namespace {

// The caller must make sure four bytes exist at this position. The unsigned casts keep bytes from
// 0x80 up from sign-extending.
std::uint32_t Le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

Image24 ReadBmp24(std::string_view bytes)
{
    // BITMAPFILEHEADER (14 bytes), then at least a BITMAPINFOHEADER (40 bytes).
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        return {};
    }
    const std::uint32_t offset = Le32(bytes, 10);
    const std::uint32_t headerSize = Le32(bytes, 14);
    // Added in 64 bits, since a header size near the 32-bit limit would otherwise wrap and pass.
    if (headerSize < 40 || 14 + static_cast<std::uint64_t>(headerSize) > bytes.size()) {
        return {};
    }
    const auto width = static_cast<std::int32_t>(Le32(bytes, 18));
    const auto height = static_cast<std::int32_t>(Le32(bytes, 22));
    if (Le16(bytes, 26) != 1 || Le16(bytes, 28) != 24 || Le32(bytes, 30) != 0) {
        return {};
    }
    // A negative height means rows stored top row first.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() ||
        width > 1 << 15 || height > 1 << 15 || height < -(1 << 15)) {
        return {};
    }
    const bool topDown = height < 0;
    const int rows = topDown ? -height : height;
    // File rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    if (offset + stride * static_cast<std::uint64_t>(rows) > bytes.size()) {
        return {};
    }
    Image24 image(width, rows);
    const auto rowBytes = static_cast<std::size_t>(image.BytesPerLine());
    for (int y = 0; y < rows; ++y) {
        // With three bottom-up rows, image row 0 comes from file row 2.
        const int fileRow = topDown ? y : rows - 1 - y;
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y),
                    bytes.data() + offset + stride * static_cast<std::uint64_t>(fileRow), rowBytes);
    }
    return image;
}

Image24 CopyImage(ConstBitmap24View view)
{
    if (view.IsEmpty()) {
        return {};
    }
    Image24 image(view.width, view.height);
    const auto rowBytes = static_cast<std::size_t>(image.BytesPerLine());
    for (int y = 0; y < view.height; ++y) {
        // Goes row by row because the view's rows may lie further apart than the packed ones.
        std::memcpy(image.pixels.data() + rowBytes * static_cast<std::size_t>(y), view.ScanLine(y),
                    rowBytes);
    }
    return image;
}

}  // namespace blinkcheck
