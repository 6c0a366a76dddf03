/*
 * Copies a look into a plan whose pictures already lie on the chosen background, then unpacks that
 * plan for the overloads of check, encode and export that take an ImageFormat, which is what tells
 * them from the ones here. Passing one plan to both check and encode keeps their settings the
 * same. Background names are translated both ways through one switch.
 */
#include "ExportLook.h"

namespace blinkcheck {

namespace {

// The values BackgroundNamed searches; one missing here would have a name but could not be found
// by it.
constexpr ExportBackground kBackgrounds[] = {ExportBackground::WindowBlue, ExportBackground::Black,
                                             ExportBackground::White,
                                             ExportBackground::Transparent};

}  // namespace

std::string_view BackgroundName(ExportBackground background)
{
    switch (background) {
        case ExportBackground::WindowBlue:
            return "blue";
        case ExportBackground::Black:
            return "black";
        case ExportBackground::White:
            return "white";
        case ExportBackground::Transparent:
            return "transparent";
    }
    // Reached only by a value outside the enumerators.
    return "blue";
}

std::optional<ExportBackground> BackgroundNamed(std::string_view name)
{
    for (const ExportBackground background : kBackgrounds) {
        // The match is exact, so "Blue" or an empty name gives nullopt.
        if (BackgroundName(background) == name) return background;
    }
    return std::nullopt;
}

ExportPlan PlanExport(const ExportLook& look, const LampPictures& pictures)
{
    ExportPlan plan;
    plan.format = look.format;
    plan.pictures = OnBackground(pictures, look.background);
    AnimationOptions& animation = plan.animation;
    animation.speed = look.speed;
    animation.afterglow = look.afterglow;
    animation.lamps = look.lamps;
    animation.rowWidth = look.rowWidth;
    animation.cycles = look.cycles;
    animation.scale = look.scale;
    animation.maxMilliseconds = look.maxMilliseconds;
    // A lamp count given in the look wins over wholeLamps. The count is taken from plan.pictures,
    // so the pictures and rowWidth must be set before this.
    if (look.wholeLamps && animation.lamps == 0) {
        animation.lamps = WholeLampsIn(animation.rowWidth, plan.pictures);
    }
    plan.encoder.atMs = look.atMs;
    // Derived from the same background as the pictures, so the encoder's transparency cannot
    // disagree with what was painted around the bulbs.
    plan.encoder.transparentBackground = look.background == ExportBackground::Transparent;
    return plan;
}

void CheckAnimationExport(const ExportPlan& plan, const StepBytes& pattern, int lampCount)
{
    CheckAnimationExport(plan.format, pattern, lampCount, plan.animation, plan.encoder,
                         plan.pictures);
}

void EncodeAnimation(ByteSink& out, const ExportPlan& plan, const StepBytes& pattern, int lampCount,
                     const ExportProgress& progress)
{
    EncodeAnimation(out, plan.format, pattern, lampCount, plan.animation, plan.encoder,
                    plan.pictures, progress);
}

std::string EncodeAnimation(const ExportPlan& plan, const StepBytes& pattern, int lampCount,
                            const ExportProgress& progress)
{
    return EncodeAnimation(plan.format, pattern, lampCount, plan.animation, plan.encoder,
                           plan.pictures, progress);
}

void ExportAnimation(const std::string& path, const ExportPlan& plan, const StepBytes& pattern,
                     int lampCount, const ExportProgress& progress)
{
    ExportAnimation(path, plan.format, pattern, lampCount, plan.animation, plan.encoder,
                    plan.pictures, progress);
}

}  // namespace blinkcheck
