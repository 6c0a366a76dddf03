/*
 * Scales 24-bit images with a triangle filter, and can redo only the part of the output that a
 * change in the source reaches. The constructor works out, for each output column and row, which
 * source pixels it reads and with what integer weights. Affected uses those tables to turn a
 * changed source rectangle into an output rectangle, which can be given to Resample as its region.
 * Resample then filters horizontally into a temporary buffer and vertically into the destination,
 * leaving the tables untouched.
 */
#include "Resample.h"

#include <algorithm>
#include <cmath>

namespace blinkcheck {

namespace {

// Weight 1.0 with 14 fraction bits. Two passes multiply to 28 bits, so the rounding and shift that
// end Resample depend on this value.
constexpr int kOne = 1 << 14;

}  // namespace

Resampler::Resampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : x_(MakeAxis(srcWidth, dstWidth)), y_(MakeAxis(srcHeight, dstHeight))
{
}

// Needs src of at least 1, or the clamps get an inverted range. Halving 4 pixels to 2 gives radius
// 2; output 0 is centred at 0.5 and taps -1 to 2 with 0.25, 0.75, 0.75, 0.25. Folding and dividing
// by 2 leaves 0.5, 0.375, 0.125, stored as 8192, 6144, 2048.
Resampler::Axis Resampler::MakeAxis(int src, int dst)
{
    Axis a;
    const double scale = static_cast<double>(dst) / src;
    // Shrinking widens the filter so that no source pixel is skipped; enlarging keeps radius 1,
    // which is linear interpolation.
    const double radius = std::max(1.0, 1.0 / scale);
    for (int o = 0; o < dst; ++o) {
        const double centre = (o + 0.5) / scale - 0.5;
        const int lo = static_cast<int>(std::floor(centre - radius)) + 1;
        const int hi = static_cast<int>(std::floor(centre + radius));
        std::vector<double> w;
        double sum = 0;
        for (int i = lo; i <= hi; ++i) {
            const double wi = std::max(0.0, 1.0 - std::abs(i - centre) / radius);
            w.push_back(wi);
            sum += wi;
        }
        // Taps beyond the edges fold onto the edge pixel.
        const int first = std::clamp(lo, 0, src - 1);
        const int last = std::clamp(hi, 0, src - 1);
        std::vector<double> folded(static_cast<std::size_t>(last - first + 1), 0.0);
        for (int i = lo; i <= hi; ++i) {
            folded[static_cast<std::size_t>(std::clamp(i, 0, src - 1) - first)] +=
                w[static_cast<std::size_t>(i - lo)] / sum;
        }
        a.first.push_back(first);
        a.count.push_back(last - first + 1);
        a.offset.push_back(static_cast<int>(a.weight.size()));
        int given = 0;
        for (std::size_t k = 0; k < folded.size(); ++k) {
            // The last tap takes what rounding left over, so the weights sum to exactly kOne and a
            // flat colour comes out unchanged.
            const int wk = k + 1 == folded.size() ? kOne - given
                                                  : static_cast<int>(std::lround(folded[k] * kOne));
            a.weight.push_back(wk);
            given += wk;
        }
    }
    return a;
}

// Finds the outputs whose taps overlap the half-open source span from..to; with none, last stays
// below first.
void Resampler::Range(const Axis& axis, int from, int to, int& first, int& last)
{
    first = static_cast<int>(axis.first.size());
    last = -1;
    for (int o = 0; o < static_cast<int>(axis.first.size()); ++o) {
        const auto i = static_cast<std::size_t>(o);
        if (axis.first[i] < to && axis.first[i] + axis.count[i] > from) {
            first = std::min(first, o);
            last = std::max(last, o);
        }
    }
}

PixelRect Resampler::Affected(PixelRect changed) const
{
    if (changed.IsEmpty()) {
        return {};
    }
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    Range(x_, changed.x, changed.x + changed.width, x0, x1);
    Range(y_, changed.y, changed.y + changed.height, y0, y1);
    if (x1 < x0 || y1 < y0) {
        return {};
    }
    return PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The region is in output coordinates and must lie inside the destination; pixels outside it are
// not written.
void Resampler::Resample(ConstBitmap24View src, Bitmap24View dst, PixelRect region) const
{
    if (region.IsEmpty()) {
        return;
    }
    // Source rows the region's output rows read.
    const auto firstOut = static_cast<std::size_t>(region.y);
    const auto lastOut = static_cast<std::size_t>(region.y + region.height - 1);
    const int rowFrom = y_.first[firstOut];
    // The first and last output rows bound all the source rows, because both ends of the tap span
    // never move back as the output index grows.
    const int rowTo = y_.first[lastOut] + y_.count[lastOut];
    const auto width = static_cast<std::size_t>(region.width);
    // Horizontal pass over those rows, kept in 1/16384ths.
    std::vector<std::int32_t> across(static_cast<std::size_t>(rowTo - rowFrom) * width * 3);
    for (int r = rowFrom; r < rowTo; ++r) {
        const std::uint8_t* in = src.ScanLine(r);
        std::int32_t* out = across.data() + static_cast<std::size_t>(r - rowFrom) * width * 3;
        for (int ox = region.x; ox < region.x + region.width; ++ox) {
            const auto o = static_cast<std::size_t>(ox);
            const int* w = x_.weight.data() + x_.offset[o];
            std::int32_t b = 0, g = 0, red = 0;
            for (int k = 0; k < x_.count[o]; ++k) {
                const std::uint8_t* p = in + static_cast<std::ptrdiff_t>(x_.first[o] + k) * 3;
                b += w[k] * p[0];
                g += w[k] * p[1];
                red += w[k] * p[2];
            }
            *out++ = b;
            *out++ = g;
            *out++ = red;
        }
    }
    for (int oy = region.y; oy < region.y + region.height; ++oy) {
        const auto o = static_cast<std::size_t>(oy);
        const int* w = y_.weight.data() + y_.offset[o];
        std::uint8_t* out = dst.ScanLine(oy) + static_cast<std::ptrdiff_t>(region.x) * 3;
        for (std::size_t c = 0; c < width * 3; ++c) {
            // Needs 64 bits: white reaches 255 * 2^28, beyond a 32-bit integer.
            std::int64_t sum = 0;
            for (int k = 0; k < y_.count[o]; ++k) {
                sum += static_cast<std::int64_t>(w[k]) *
                       across[static_cast<std::size_t>(y_.first[o] + k - rowFrom) * width * 3 + c];
            }
            // Adding half of 2^28 before the shift rounds to nearest.
            const std::int64_t v = (sum + (std::int64_t{1} << 27)) >> 28;
            out[c] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
        }
    }
}

}  // namespace blinkcheck
