#pragma once
// Smooth resizing of 24-bit images (a tent filter: bilinear when enlarging, an average over
// the covered pixels when shrinking), redoing only the part of the output a change touches.

#include <cstdint>
#include <vector>

#include "BlendMath.h"
#include "LampRow.h"

namespace blinkcheck {

class Resampler {
public:
    // Prepares resizing images of srcWidth x srcHeight to dstWidth x dstHeight (all above 0).
    Resampler(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

    // The part of the output that depends on the source pixels in `changed`.
    PixelRect Affected(PixelRect changed) const;

    // Writes the output pixels inside `region` of `dst` from `src` (sizes as prepared).
    void Resample(ConstBitmap24View src, Bitmap24View dst, PixelRect region) const;

private:
    struct Axis {
        std::vector<int> first;   // first source index of each output index's taps
        std::vector<int> count;   // number of taps
        std::vector<int> weight;  // taps' weights in 1/16384ths, Count[o] per output, in order
        std::vector<int> offset;  // where output o's weights start in Weight
    };
    static Axis MakeAxis(int src, int dst);
    static void Range(const Axis& axis, int from, int to, int& first, int& last);

    Axis x_;
    Axis y_;
};

}  // namespace blinkcheck
