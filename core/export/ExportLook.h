#pragma once
// ExportLook: every choice an export of the lamp row is made with, by one name each, as the
// window's save dialog, blinkcheck-cli render and the page pass them; and the plan the
// renderer and the encoder are given for it, built here once for all three.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AnimationEncoders.h"
#include "AnimationRenderer.h"
#include "ByteSink.h"
#include "LampTick.h"

namespace blinkcheck {

struct ExportLook {
    ImageFormat format = ImageFormat::Gif;
    ExportBackground background = ExportBackground::WindowBlue;  // around the bulbs
    bool wholeLamps = false;    // leave out the bulb the row's right edge cuts (with lamps 0)
    double scale = 1.0;         // size factor of the pictures, above 0
    int speed = kSpeedDefault;  // speed slider, 0..1000
    int afterglow = kAfterglowDefault;  // afterglow slider, 0..90
    int rowWidth = kDesignRowWidth;     // the row's width in pixels
    int lamps = 0;                      // whole lamps in the row; 0: rowWidth decides
    int cycles = 1;                     // cycles stored, 1 or more
    std::int64_t maxMilliseconds = kDefaultMaxMilliseconds;  // limit on one cycle
    std::int64_t atMs = -1;  // PNG: the frame shown at this time; -1 the first with a lamp lit
};

// The name each background goes by on the command line and in the page: "blue", "black",
// "white", "transparent".
std::string_view BackgroundName(ExportBackground background);
// The background BackgroundName calls `name`; nullopt for any other.
std::optional<ExportBackground> BackgroundNamed(std::string_view name);

// What the renderer and the encoder are given for a look.
struct ExportPlan {
    ImageFormat format = ImageFormat::Gif;
    LampPictures pictures;       // the bulbs on the look's background
    AnimationOptions animation;  // with wholeLamps, the lamps the row shows whole
    EncoderOptions encoder;      // with a transparent background, the blue taken out
};

// The plan of `look` for a row of `pictures` (the window's, or the ones built in).
ExportPlan PlanExport(const ExportLook& look, const LampPictures& pictures = BuiltInLampPictures());

// CheckAnimationExport, EncodeAnimation and ExportAnimation of `pattern` (`lampCount`
// circuits) as `plan` says; they throw what those throw.
void CheckAnimationExport(const ExportPlan& plan, const StepBytes& pattern, int lampCount);
void EncodeAnimation(ByteSink& out, const ExportPlan& plan, const StepBytes& pattern, int lampCount,
                     const ExportProgress& progress = {});
std::string EncodeAnimation(const ExportPlan& plan, const StepBytes& pattern, int lampCount,
                            const ExportProgress& progress = {});
void ExportAnimation(const std::string& path, const ExportPlan& plan, const StepBytes& pattern,
                     int lampCount, const ExportProgress& progress = {});

}  // namespace blinkcheck
