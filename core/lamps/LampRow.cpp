/*
 * Paints lamp pictures side by side into a 24-bit image, touching only positions whose mix ratio
 * differs from the one remembered there. Nothing is drawn until SetPictures has accepted a pair of
 * pictures, which it stores while emptying the old mixes. Draw then turns each circuit's level
 * into a ratio, fetches that mix from Blended and records the ratio per position; Invalidate
 * discards those records.
 */
#include "LampRow.h"

#include <algorithm>
#include <cstring>

namespace blinkcheck {

namespace {

// Drops any row padding, so the copy's rows lie exactly width * 3 bytes apart, as Blended and Draw
// assume.
std::vector<std::uint8_t> PackedCopy(ConstBitmap24View v)
{
    const auto rowBytes = static_cast<std::size_t>(v.width) * 3;
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(v.height));
    for (int y = 0; y < v.height; ++y) {
        std::memcpy(out.data() + rowBytes * static_cast<std::size_t>(y), v.ScanLine(y), rowBytes);
    }
    return out;
}

bool SameImage(const Bitmap24View& a, const Bitmap24View& b)
{
    return a.bits == b.bits && a.width == b.width && a.height == b.height &&
           a.bytesPerLine == b.bytesPerLine && a.identity == b.identity;
}

}  // namespace

void LampRow::SetPictures(ConstBitmap24View unlit, ConstBitmap24View lit)
{
    canDraw_ = CanBlend(unlit, lit);
    width_ = canDraw_ ? unlit.width : 0;
    height_ = canDraw_ ? unlit.height : 0;
    unlit_ = canDraw_ ? PackedCopy(unlit) : std::vector<std::uint8_t>{};
    lit_ = canDraw_ ? PackedCopy(lit) : std::vector<std::uint8_t>{};
    // Blended takes a non-empty buffer as finished, so mixes of the old pictures must be emptied
    // here.
    for (auto& mix : mixes_) {
        mix.clear();
        mix.shrink_to_fit();
    }
    scratch_.clear();
    Invalidate();
}

void LampRow::Invalidate()
{
    std::fill(shownValid_.begin(), shownValid_.end(), false);
}

const std::uint8_t* LampRow::Blended(std::int32_t ratio)
{
    const bool cached = ratio >= 0 && ratio <= 100;
    std::vector<std::uint8_t>& mix = cached ? mixes_[static_cast<std::size_t>(ratio)] : scratch_;
    // The scratch buffer holds one ratio at a time, so it is redone when another is asked for; a
    // ratio of 0 to 100 is mixed only while its buffer is empty.
    if (mix.empty() || (!cached && scratchRatio_ != ratio)) {
        mix.resize(unlit_.size());
        const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width_) * 3;
        BlendToBitmap(Bitmap24View{width_, height_, rowBytes, mix.data()}, ratio,
                      ConstBitmap24View{width_, height_, rowBytes, unlit_.data()},
                      ConstBitmap24View{width_, height_, rowBytes, lit_.data()});
        scratchRatio_ = cached ? scratchRatio_ : ratio;
    }
    return mix.data();
}

PixelRect LampRow::Draw(Bitmap24View target, const PlaybackState& s)
{
    return Draw(target, s.lampLevel, s.lampCount);
}

PixelRect LampRow::Draw(Bitmap24View target, const std::array<std::int32_t, 101>& levels,
                        std::int32_t lampCount)
{
    if (!canDraw_ || target.IsEmpty()) {
        return {};
    }
    if (!SameImage(target, lastTarget_)) {
        Invalidate();
        lastTarget_ = target;
    }
    const int rows = std::min(height_, target.height - kTop);
    if (rows <= 0) {
        return {};
    }
    // n + 1 lamps; the last is usually cut off by the right edge, or wholly outside it.
    const int lamps = target.width / width_ + 1;
    if (shown_.size() < static_cast<std::size_t>(lamps)) {
        shown_.resize(static_cast<std::size_t>(lamps));
        shownValid_.resize(static_cast<std::size_t>(lamps), false);
    }

    int left = target.width;
    int right = 0;
    const auto srcRowBytes = static_cast<std::size_t>(width_) * 3;
    // With 30-pixel lamps, a 100-pixel target gets lamps at 0, 30, 60 and 90, the last cut to 10
    // columns; at 90 pixels the fourth would start on the edge and ends the loop.
    for (int k = 0; k < lamps; ++k) {
        const int x = k * width_;
        if (x >= target.width) {
            break;
        }
        std::int32_t level = 0;
        if (lampCount > 0) {
            const std::int32_t circuit = k % lampCount;
            if (circuit < static_cast<std::int32_t>(levels.size())) {
                level = levels[static_cast<std::size_t>(circuit)];
            }
        }
        // Level 30 gives ratio 70. Subtracting in 64 bits keeps a very negative level from
        // overflowing.
        const auto ratio = static_cast<std::int32_t>(100 - static_cast<std::int64_t>(level));
        const auto slot = static_cast<std::size_t>(k);
        if (shownValid_[slot] && shown_[slot] == ratio) {
            continue;
        }
        const std::uint8_t* src = Blended(ratio);
        const int cols = std::min(width_, target.width - x);
        const auto bytes = static_cast<std::size_t>(cols) * 3;
        for (int r = 0; r < rows; ++r) {
            std::memcpy(target.ScanLine(kTop + r) + static_cast<std::ptrdiff_t>(x) * 3,
                        src + srcRowBytes * static_cast<std::size_t>(r), bytes);
        }
        shown_[slot] = ratio;
        shownValid_[slot] = true;
        // The result is one span: if only lamps 0 and 2 change at width 30, it runs from 0 to 90,
        // unchanged lamp 1 included.
        left = std::min(left, x);
        right = std::max(right, x + cols);
    }
    if (right <= left) {
        return {};
    }
    return PixelRect{left, kTop, right - left, rows};
}

}  // namespace blinkcheck
