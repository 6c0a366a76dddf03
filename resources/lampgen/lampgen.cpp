// Draws the two lamp pictures, an unlit and a lit light bulb of 68 x 112 pixels on pure blue,
// and writes them as 24-bit BMP files: lamp_off.bmp and lamp_on.bmp.
//
// Usage: lampgen [OUTPUT_FOLDER]   (default: the current folder)
//
// The committed pictures in resources/ are this program's output; run it again only to change
// the artwork. The drawing is a function of the position, sampled 4 x 4 times per pixel for
// smooth edges; pixels that no part of the bulb touches stay exactly (0, 0, 255).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace blinkcheck::lampgen {

constexpr int kWidth = 68;
constexpr int kHeight = 112;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Rgb kBlue{0, 0, 255};

Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double f)
{
    return {std::min(255.0, c.r * f), std::min(255.0, c.g * f), std::min(255.0, c.b * f)};
}

double SmoothStep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The glass: a round globe narrowing into a neck that meets the screw base.
constexpr double kGlobeX = 34.0;
constexpr double kGlobeY = 33.0;
constexpr double kGlobeR = 28.0;
constexpr double kNeckY = 77.0;  // where the glass meets the base
constexpr double kNeckHalf = 12.0;

// Half width of the glass at height y; negative where there is no glass.
double GlassHalfWidth(double y)
{
    const double dy = y - kGlobeY;
    double half = dy * dy < kGlobeR * kGlobeR ? std::sqrt(kGlobeR * kGlobeR - dy * dy) : -1.0;
    if (y >= kGlobeY && y <= kNeckY) {
        const double t = (y - kGlobeY) / (kNeckY - kGlobeY);
        half = std::max(half, kNeckHalf + (kGlobeR - kNeckHalf) * (1 - t) * (1 - t));
    }
    return half;
}

// The screw base: a collar, four threads, the black insulator and the contact tip.
constexpr double kBaseTop = 77.0;
constexpr double kThreadsTop = 80.0;
constexpr double kThreadsBottom = 100.0;
constexpr double kInsulatorBottom = 104.0;
constexpr double kTipBottom = 109.0;
constexpr double kThreadPitch = 5.0;

double ThreadPhase(double x, double y)
{
    return (y - kThreadsTop + (x - kGlobeX) * 0.12) / kThreadPitch;
}

// The colour of the bulb at a point, or nothing (background) when the point is outside it.
bool BaseColor(double x, double y, Rgb& out)
{
    const double dx = x - kGlobeX;
    const Rgb metal{196, 196, 204};
    // Light from the upper left: a bright stripe left of the middle, darker to the sides.
    const auto cylinder = [](double u) { return 0.45 + 0.65 * std::cos((u + 0.3) * kPi / 2.6); };
    if (y >= kBaseTop && y < kThreadsTop) {
        const double half = kNeckHalf + 1.0;
        if (std::abs(dx) > half) return false;
        out = Scale(metal, cylinder(dx / half) * 1.05);
        if (y < kBaseTop + 0.8) out = Scale(out, 0.7);
        return true;
    }
    if (y >= kThreadsTop && y < kThreadsBottom) {
        const double phase = ThreadPhase(x, y);
        const double wave = std::sin(2 * kPi * phase);
        const double half = kNeckHalf + 0.3 + 1.1 * wave;
        if (std::abs(dx) > half) return false;
        out = Scale(metal, cylinder(dx / half) * (0.78 + 0.28 * wave));
        return true;
    }
    if (y >= kThreadsBottom && y < kInsulatorBottom) {
        const double t = (y - kThreadsBottom) / (kInsulatorBottom - kThreadsBottom);
        const double half = kNeckHalf - 1.0 - 4.0 * t;
        if (std::abs(dx) > half) return false;
        out = Scale(Rgb{34, 32, 30}, 0.8 + 0.6 * std::max(0.0, cylinder(dx / half)));
        return true;
    }
    if (y >= kInsulatorBottom && y < kTipBottom) {
        const double t = (y - kInsulatorBottom) / (kTipBottom - kInsulatorBottom);
        const double half = 5.0 * std::sqrt(std::max(0.0, 1 - t * t));
        if (std::abs(dx) > half) return false;
        out = Scale(Rgb{200, 186, 140}, cylinder(dx / std::max(half, 0.5)));
        return true;
    }
    return false;
}

// The filament and its mount: the glass stem rising from the neck, two lead wires and the
// coiled wire strung between their ends. Returns how much of the point the wire covers (0..1);
// isCoil tells the coil from the lead wires.
double FilamentCover(double x, double y, bool& isCoil)
{
    isCoil = false;
    const double leftX = 22.0, rightX = 46.0, coilY = 36.0;
    const double stemTop = 54.0;
    // the coil: a tight helix seen from the side
    if (x >= leftX - 0.5 && x <= rightX + 0.5) {
        const double wire = coilY + 2.6 * std::sin((x - leftX) * 2 * kPi / 2.4);
        const double d = std::abs(y - wire);
        if (d < 0.95 && std::abs(y - coilY) <= 3.2) {
            isCoil = true;
            return 1.0 - SmoothStep(0.55, 0.95, d);
        }
    }
    double d = SegmentDistance(x, y, kGlobeX - 2, stemTop, leftX, coilY);
    d = std::min(d, SegmentDistance(x, y, kGlobeX + 2, stemTop, rightX, coilY));
    d = std::min(d, SegmentDistance(x, y, kGlobeX, stemTop, kGlobeX, coilY + 2.5));
    return 1.0 - SmoothStep(0.35, 0.65, d);
}

// The glass stem inside the neck, narrowing upwards.
bool InStem(double x, double y)
{
    const double stemTop = 54.0;
    if (y < stemTop || y > kNeckY) return false;
    const double t = (y - stemTop) / (kNeckY - stemTop);
    return std::abs(x - kGlobeX) <= 2.0 + 5.0 * t;
}

bool GlassColor(double x, double y, bool lit, Rgb& out)
{
    const double half = GlassHalfWidth(y);
    const double dx = x - kGlobeX;
    if (half < 0 || std::abs(dx) > half) return false;
    // closeness to the outline, 0 in the middle to 1 at the edge
    const double edge = std::abs(dx) / half;
    const double fromCentre = std::hypot(dx, y - kGlobeY) / kGlobeR;

    if (lit) {
        out = Mix(Rgb{255, 255, 255}, Rgb{255, 236, 170}, SmoothStep(0.45, 1.05, fromCentre));
        out = Mix(out, Rgb{250, 214, 120}, SmoothStep(0.82, 1.0, edge) * 0.8);
    } else {
        // smoky glass, lighter towards the upper left where the room light falls
        const double light = std::clamp(0.5 - (dx + (y - kGlobeY)) / (2.6 * kGlobeR), 0.0, 1.0);
        out = Mix(Rgb{36, 38, 48}, Rgb{92, 96, 110}, light);
        out = Mix(out, Rgb{150, 156, 170}, SmoothStep(0.86, 1.0, edge));
        // a soft highlight on the upper left of the globe
        const double hx = (x - 22.0) / 5.0, hy = (y - 20.0) / 8.5;
        const double rx = hx * 0.87 + hy * 0.5, ry = -hx * 0.5 + hy * 0.87;
        out = Mix(out, Rgb{235, 238, 245}, 0.85 * (1 - SmoothStep(0.4, 1.0, std::hypot(rx, ry))));
    }
    if (InStem(x, y)) {
        out = Mix(out, lit ? Rgb{245, 232, 200} : Rgb{120, 126, 140}, 0.6);
    }
    bool isCoil = false;
    const double wire = FilamentCover(x, y, isCoil);
    if (wire > 0) {
        const Rgb wireColor = lit ? (isCoil ? Rgb{255, 160, 30} : Rgb{215, 190, 140})
                                  : (isCoil ? Rgb{240, 208, 140} : Rgb{185, 185, 192});
        out = Mix(out, wireColor, wire);
    }
    return true;
}

Rgb Sample(double x, double y, bool lit)
{
    Rgb c;
    if (BaseColor(x, y, c)) return c;
    if (GlassColor(x, y, lit, c)) return c;
    return kBlue;
}

// A repeatable pseudo-random sequence for the sparkle around the lit glass.
struct Lcg {
    std::uint32_t state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

std::vector<std::uint8_t> Draw(bool lit)
{
    constexpr int kSub = 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 3);
    Lcg random{lit ? 20241215u : 1u};
    for (int py = 0; py < kHeight; ++py) {
        for (int px = 0; px < kWidth; ++px) {
            Rgb sum;
            bool touched = false;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const double x = px + (sx + 0.5) / kSub;
                    const double y = py + (sy + 0.5) / kSub;
                    const Rgb c = Sample(x, y, lit);
                    touched = touched || c.r != kBlue.r || c.g != kBlue.g || c.b != kBlue.b;
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            Rgb c = touched
                        ? Rgb{sum.r / (kSub * kSub), sum.g / (kSub * kSub), sum.b / (kSub * kSub)}
                        : kBlue;
            const double chance = random.Next();
            if (lit && !touched) {
                // white sparkle in the blue, thickest next to the glass and thinning outwards
                const double cx = px + 0.5, cy = py + 0.5;
                const double half = GlassHalfWidth(cy);
                double gap = std::hypot(cx - kGlobeX, cy - kGlobeY) - kGlobeR;
                if (half > 0) gap = std::min(gap, std::abs(cx - kGlobeX) - half);
                if (cy < kNeckY + 2 && gap < 9.0 && chance < 0.55 * (1 - gap / 9.0)) {
                    c = {255, 255, 255};
                }
            }
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * kWidth + px) * 3];
            out[0] = static_cast<std::uint8_t>(std::lround(c.b));
            out[1] = static_cast<std::uint8_t>(std::lround(c.g));
            out[2] = static_cast<std::uint8_t>(std::lround(c.r));
        }
    }
    return pixels;
}

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    v.push_back(static_cast<std::uint8_t>(x & 0xFF));
    v.push_back(static_cast<std::uint8_t>((x >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Writes `pixels` (top row first, blue-green-red) as an uncompressed bottom-up 24-bit BMP.
bool WriteBmp(const std::string& path, const std::vector<std::uint8_t>& pixels)
{
    const std::uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    const std::uint32_t dataBytes = rowBytes * kHeight;
    std::vector<std::uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, 54 + dataBytes);
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, kWidth);
    Put32(file, kHeight);
    Put16(file, 1);
    Put16(file, 24);
    Put32(file, 0);
    Put32(file, dataBytes);
    Put32(file, 2835);  // 72 dpi
    Put32(file, 2835);
    Put32(file, 0);
    Put32(file, 0);
    for (int y = kHeight - 1; y >= 0; --y) {
        const auto* row = &pixels[static_cast<std::size_t>(y) * kWidth * 3];
        file.insert(file.end(), row, row + kWidth * 3);
        file.resize(file.size() + (rowBytes - kWidth * 3), 0);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "%s: write failed\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace blinkcheck::lampgen

int main(int argc, char** argv)
{
    using namespace blinkcheck::lampgen;
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : std::string();
    const bool ok = WriteBmp(folder + "lamp_off.bmp", Draw(false)) &&
                    WriteBmp(folder + "lamp_on.bmp", Draw(true));
    return ok ? 0 : 1;
}
