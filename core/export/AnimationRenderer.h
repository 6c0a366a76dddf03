#pragma once
// The lamp row played as an animation without a window: the same tick and the same row
// drawing as the live display, driven by a virtual clock that advances one frame (22 ms) at a
// time, handed frame by frame to a FrameSink (an encoder).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "Bmp24.h"
#include "LampRow.h"
#include "LampTick.h"
#include "Playback.h"

namespace blinkcheck {

// Length of one frame of the live display, in milliseconds.
inline constexpr int kFrameMilliseconds = 22;
// Width of the window's lamp row at its design size: 12 lamps, the last one cut.
inline constexpr int kDesignRowWidth = 809;
// Default limit on the length of one cycle: 10 minutes.
inline constexpr std::int64_t kDefaultMaxMilliseconds = 10 * 60 * 1000;

// The unlit (level 0) and lit (level 100) bulb pictures.
struct LampPictures {
    Image24 unlit;
    Image24 lit;
};

// The pictures the program is built with (resources/lamp_off.bmp and lamp_on.bmp).
const LampPictures& BuiltInLampPictures();

// The same two pictures as their BMP files, byte for byte, for a front end that reads them
// with its own picture reader. The bytes live as long as the program.
struct LampPictureFiles {
    std::string_view unlit;
    std::string_view lit;
};
LampPictureFiles BuiltInLampPictureFiles();

// The background of an exported picture: the lamp pictures' own pure blue, as the window
// shows them, or a plainer colour, or none, for a picture sent to others.
enum class ExportBackground { WindowBlue, Black, White, Transparent };

// `pictures` with the pure-blue background around the bulbs, also where it shows through
// their smoothed edges, in `background`'s colour; the bulbs themselves are unchanged. For
// Transparent the pictures stay blue: the encoder takes the blue out (EncoderOptions).
LampPictures OnBackground(const LampPictures& pictures, ExportBackground background);

// A pixel with straight (not premultiplied) alpha.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A pixel on the pure-blue background (blue, green, red) with that background taken out, as
// OnBackground reads it: the blue beyond red and green is background and becomes
// transparency; what is left is the bulb's own colour. Pure blue is fully transparent.
Rgba8 WithoutBlueBackground(const std::uint8_t* bgr);

// `frame` without its blue background, 4 bytes a pixel (red, green, blue, alpha), rows one
// after the other with no gap.
std::vector<std::uint8_t> RgbaWithoutBlue(ConstBitmap24View frame);

// The lamps a row of `rowWidth` pixels shows whole (the window cuts the last one), at least 1.
int WholeLampsIn(int rowWidth, const LampPictures& pictures);

struct AnimationOptions {
    int speed = kSpeedDefault;          // speed slider, 0..1000
    int afterglow = kAfterglowDefault;  // afterglow slider, 0..90
    int lamps = 0;                      // whole lamps in the row; 0: RowWidth decides
    int rowWidth = kDesignRowWidth;     // row width in pixels when Lamps is 0
    int cycles = 1;                     // cycles stored, 1 or more
    double scale = 1.0;                 // size factor of the pictures, above 0
    std::int64_t maxMilliseconds = kDefaultMaxMilliseconds;  // limit on one cycle
};

// How the frames of one cycle fall: a step every FramesPerStep frames, Steps steps.
struct CycleTiming {
    std::int64_t framesPerStep = 0;
    std::int64_t framesPerCycle = 0;
    std::int64_t milliseconds = 0;  // of one cycle
};

// The timing of `steps` steps at `speed`: the first whole number of 22 ms frames that exceeds
// the step interval, per step.
CycleTiming TimeCycle(std::size_t steps, int speed);

// Everything a frame carries besides its pixels.
struct FrameInfo {
    PixelRect changed;         // what differs from the frame before; whole for the first
    std::int64_t startMs = 0;  // when it appears, from the animation's start
    bool anyLampLit = false;   // whether some lamp is fully lit (not only glowing)
};

// Where the rendered frames go (an encoder).
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Called once before the frames with their size and the pictures every frame is pieced
    // from (each lamp picture at every level the animation shows), e.g. to build a palette.
    virtual void Begin(int width, int height, const std::vector<ConstBitmap24View>& sources) = 0;
    // A frame that differs from the previous one; it lasts until the next frame's StartMs or
    // the end. Return false to stop the rendering early (the rest is not needed).
    virtual bool Frame(ConstBitmap24View frame, const FrameInfo& info) = 0;
    // After the last frame, with the animation's whole length.
    virtual void End(std::int64_t endMs) = 0;
};

// Reports progress (frames done of total); returning false cancels, and the renderer throws
// ExportCancelled. Called now and then, on the rendering thread.
using ExportProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Thrown when an ExportProgress asked to stop. Not an error to report.
class ExportCancelled : public std::runtime_error {
public:
    ExportCancelled() : std::runtime_error("export cancelled") {}
};

// Checks that `pattern` with `lampCount` circuits can be rendered under `options`: throws
// Error ExportEmpty (no steps), ExportNoLamps (lamp count 0 or below) or ExportTooLong (one
// cycle lasts more than MaxMilliseconds; Value the length, Limit the limit). Returns the
// cycle's timing.
CycleTiming CheckRenderable(const StepBytes& pattern, int lampCount,
                            const AnimationOptions& options);

// The most pixels a frame may have, before and after resizing: each frame buffer of the
// renderer and the encoders (3 bytes a pixel or less) stays under 96 MiB.
inline constexpr std::int64_t kMaxFramePixels = std::int64_t{1} << 25;

// Throws Error ExportTooLarge (FramePixels) when the row drawn for `options`, or the frame
// resized from it, has more than kMaxFramePixels pixels.
void CheckFrameSize(const LampPictures& pictures, const AnimationOptions& options);

// The size of the frames RenderAnimation makes (within CheckFrameSize's budget).
struct FrameSize {
    int width = 0;
    int height = 0;
};
FrameSize RenderedFrameSize(const LampPictures& pictures, const AnimationOptions& options);

// How many frames RenderAnimation hands over at most: one for each step and each stage of a
// lamp fading after it, never more than one every 22 ms.
std::int64_t MaxChangedFrames(const CycleTiming& timing, const AnimationOptions& options);

// Plays `pattern` from the playback's start state: one warm-up cycle (unrecorded, so the
// afterglow at the loop point is what continuous play shows), then options.Cycles cycles,
// starting with the frame that takes the first step; hands each frame that differs from the
// one before to `sink`. Frames are the lamp row as the window draws it, without the strip
// above and below the lamps, resized by options.Scale. Throws what CheckRenderable and
// CheckFrameSize throw (before allocating), ExportCancelled, and whatever the sink throws.
void RenderAnimation(const StepBytes& pattern, int lampCount, const AnimationOptions& options,
                     const LampPictures& pictures, FrameSink& sink,
                     const ExportProgress& progress = {});

}  // namespace blinkcheck
