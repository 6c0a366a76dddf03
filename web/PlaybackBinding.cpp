// The page's playback: compiling the chosen pattern, the 22 ms tick, the lamp row's pixels,
// the timing and flash note of what plays, and the second core's compile handed over.

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "JapaneseMessages.h"
#include "LampTick.h"
#include "PageBinding.h"
#include "PatternCheck.h"
#include "ShiftJis.h"

namespace blinkcheck::web {

val Page::Compile(int start)
{
    const double began = NowMs();
    try {
        const int line = CompilePattern(lines_, start, state_);
        // A negative line means no pattern was compiled, so the name of the one already playing
        // stays. The row is held as CP932, while strings cross to JavaScript as UTF-8.
        if (line >= 0)
            playingName_ = Cp932ToUtf8(PatternName(lines_.rows[static_cast<std::size_t>(line)]));
        val result = Ok();
        result.set("line", line);
        result.set("ms", NowMs() - began);
        return result;
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        // Running out of memory here is reported as a pattern with too many steps, with the step
        // limit as its value, and not through OutOfMemory() as in the exports.
        ErrorInfo info;
        info.kind = ErrorKind::TooManySteps;
        info.value = kMaxPatternSteps;
        return Failed(info);
    }
}

bool Page::Tick(int speed, int afterglow, double now, bool showing)
{
    // The clock goes through 64 bits, so a time past 32 bits wraps round instead of being an
    // undefined conversion: 4294967301 becomes 5.
    return LampTick(state_, speed, afterglow,
                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(now)), showing);
}

int Page::Draw(int width)
{
    width = std::max(width, 1);
    const int height = row_.LampHeight();
    // Both pictures depend on the width alone, as the height comes from the lamp pictures. They
    // are made anew only when it changes, so most frames allocate nothing here.
    if (backing_.width != width) {
        backing_ = Image24(width, LampRow::kTop + height);
        // Filling with 255 sets the alpha of each pixel once. The copy below writes three bytes of
        // every four and relies on this.
        rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
    }
    PixelRect changed = row_.Draw(backing_.View(), state_);
    // The backing picture has kTop rows above the lamps that the RGBA picture lacks. From here
    // changed is in RGBA rows, and kTop is added back to find the source row.
    changed.y -= LampRow::kTop;
    for (int y = changed.y; y < changed.y + changed.height; ++y) {
        const std::uint8_t* src =
            backing_.pixels.data() + backing_.BytesPerLine() * (y + LampRow::kTop) + changed.x * 3;
        // The source has 3 bytes a pixel and the target 4, so a change starting at x = 5 is read
        // from byte 15 of its row and written from byte 20.
        std::uint8_t* dst = rgba_.data() + (static_cast<std::size_t>(y) * width + changed.x) * 4;
        for (int x = 0; x < changed.width; ++x, src += 3, dst += 4) {
            // The backing holds blue, green, red; the page's picture wants red, green, blue, so
            // the outer two swap.
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    changed_ = {changed.x, changed.y, changed.width, changed.height};
    return changed.width;
}

val Page::ChangedRect()
{
    return val(emscripten::typed_memory_view(changed_.size(), changed_.data()));
}

val Page::Pixels()
{
    return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
}

int Page::LampWidth() const
{
    return row_.LampWidth();
}

int Page::LampHeight() const
{
    return row_.LampHeight();
}

int Page::LampCount() const
{
    return state_.lampCount;
}

double Page::Steps() const
{
    return static_cast<double>(state_.pattern.size());
}

std::string Page::FlashNote(int speed, int afterglow) const
{
    if (state_.pattern.empty() ||
        static_cast<std::int64_t>(state_.pattern.size()) > kMaxFlashMeasuredSteps) {
        return {};
    }
    const FlashSummary flash = MeasureFlashes(state_.pattern, state_.lampCount, speed, afterglow);
    PatternFindings found;
    AddFlashFinding(found, flash);
    std::string note = ja::FlashNote(flash);
    // Each finding goes on a line of its own below the figures; with no finding the note is the
    // figures alone.
    for (const Finding& f : found.findings) note += "\n" + ja::FindingMessage(f);
    return note;
}

void Page::Reset(double now)
{
    ResetPlayback(state_, static_cast<std::uint32_t>(now));
}

val Page::Timing(int speed) const
{
    const CycleTiming t = TimeCycle(state_.pattern.size(), speed);
    val result = val::object();
    result.set("framesPerStep", static_cast<double>(t.framesPerStep));
    result.set("framesPerCycle", static_cast<double>(t.framesPerCycle));
    return result;
}

double Page::ShownStep() const
{
    return static_cast<double>(blinkcheck::ShownStep(state_));
}

val Page::CompileDetached(int start)
{
    // No compiled pattern has -1 lamps, so finding it still there afterwards shows that the
    // compile stopped before setting the count.
    state_.lampCount = -1;
    // Steps left from an earlier compile would otherwise be handed over as the result of one that
    // failed.
    state_.pattern.clear();
    val result = Compile(start);
    const bool changed = state_.lampCount != -1;
    result.set("changed", changed);
    result.set("lampCount", state_.lampCount);
    // Taken after Compile, which may move the steps to other memory. The view shares
    // state_.pattern, so the page must copy it out before the next compile.
    result.set("pattern",
               val(emscripten::typed_memory_view(state_.pattern.size(), state_.pattern.data())));
    result.set("name", playingName_);
    return result;
}

val Page::PatternBuffer(int steps)
{
    // This is the playing pattern itself, not a spare buffer: its old steps are gone at once and
    // read as zeros until the page fills them. Adopt should follow before the next tick. A
    // negative count gives an empty pattern.
    state_.pattern.assign(static_cast<std::size_t>(std::max(steps, 0)), 0);
    return val(emscripten::typed_memory_view(state_.pattern.size(), state_.pattern.data()));
}

void Page::Adopt(int lampCount, const std::string& name)
{
    // The steps are already in place through PatternBuffer, so only the lamp count and the name
    // are left to set.
    state_.lampCount = lampCount;
    playingName_ = name;
}

val Page::Pattern() const
{
    return val(emscripten::typed_memory_view(state_.pattern.size(), state_.pattern.data()));
}

std::string Page::PlayingName() const
{
    return playingName_;
}

val Sliders()
{
    val s = val::object();
    s.set("speedMin", kSpeedMin);
    s.set("speedMax", kSpeedMax);
    s.set("speedDefault", kSpeedDefault);
    s.set("afterglowMin", kAfterglowMin);
    s.set("afterglowMax", kAfterglowMax);
    s.set("afterglowDefault", kAfterglowDefault);
    s.set("frameMs", kFrameMilliseconds);
    return s;
}

}  // namespace blinkcheck::web
