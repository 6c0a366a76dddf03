#pragma once
// The drawing half of the animation frame: a row of bulb pictures, each a mix of the unlit and
// the lit picture by its circuit's level, rendered into the lamp row's backing image.
//
// The frame runs 45 times a second for as long as the program is open, so the row remembers
// what it drew: each level is blended once (and kept until the pictures change), and a lamp is
// copied into the backing image only when its level differs from the one it shows there. The
// pixels that result are exactly those of blending and drawing every lamp on every frame.

#include <array>
#include <cstdint>
#include <vector>

#include "BlendMath.h"
#include "Playback.h"

namespace blinkcheck {

// A rectangle of pixels; empty when Width or Height is 0.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class LampRow {
public:
    // Top edge of the lamps in the backing image; the row of pixels above them is not drawn.
    static constexpr int kTop = 1;

    // Keeps copies of the unlit picture (shown at level 0) and the lit picture (level 100).
    // The row draws only when both are non-empty and of equal size (CanBlend); otherwise Draw
    // leaves the backing image alone. Everything drawn before is forgotten.
    void SetPictures(ConstBitmap24View unlit, ConstBitmap24View lit);

    // Whether the pictures can be mixed, so that Draw draws.
    bool CanDraw() const { return canDraw_; }

    // Size of one lamp (the pictures' size); 0 x 0 without usable pictures.
    int LampWidth() const { return canDraw_ ? width_ : 0; }
    int LampHeight() const { return canDraw_ ? height_ : 0; }

    // Forgets what the backing image shows, so the next Draw draws every lamp. Call it when
    // the backing image was cleared or drawn on by anything else. A change of the backing
    // image's size, row length, address or Identity is noticed without it.
    void Invalidate();

    // Draws lamps 0..n with n = target.Width div LampWidth() into `target`, lamp k at
    // (k * LampWidth(), kTop), clipped at the target's right and bottom edges, never clearing
    // anything else. Lamp k shows circuit k mod LampCount mixed with share 100 - level of the
    // unlit picture; with a LampCount of 0 or below every lamp is dark, and circuits above 100
    // (there is no level for them) are dark. Returns the rectangle of the target that changed,
    // empty when nothing did.
    PixelRect Draw(Bitmap24View target, const PlaybackState& s);

    // The same with the levels and circuit count given directly.
    PixelRect Draw(Bitmap24View target, const std::array<std::int32_t, 101>& levels,
                   std::int32_t lampCount);

private:
    const std::uint8_t* Blended(std::int32_t ratio);

    int width_ = 0;
    int height_ = 0;
    bool canDraw_ = false;
    std::vector<std::uint8_t> unlit_;  // packed rows, width_ * 3 bytes each
    std::vector<std::uint8_t> lit_;
    // Mixes already made, one per share 0..100 (empty until first needed).
    std::array<std::vector<std::uint8_t>, 101> mixes_;
    // The last mix with a share outside 0..100 (no lamp level gives one from the tick).
    std::vector<std::uint8_t> scratch_;
    std::int32_t scratchRatio_ = 0;

    // What the backing image shows: the share drawn at each lamp position, and the image
    // it was drawn into.
    std::vector<std::int32_t> shown_;
    std::vector<bool> shownValid_;
    Bitmap24View lastTarget_;
};

}  // namespace blinkcheck
