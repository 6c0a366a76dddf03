// The page's exports: the playing pattern as an animation or a timing chart, every pattern
// at once, and the export dialogs' words.

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include "AnimationEncoders.h"
#include "ChartLayout.h"
#include "EveryPattern.h"
#include "ExportLook.h"
#include "ExportNames.h"
#include "JapaneseMessages.h"
#include "PageBinding.h"

namespace blinkcheck::web {

namespace {

// The export dialog's choices as the core's look. The page offers what the window's save
// dialog does: the row at the window's design width (so a file is the same from a phone as
// from a desktop, and equals blinkcheck-cli render's), the sliders, the background and whole
// lamps.
ExportLook LookOf(const val& choices)
{
    ExportLook look;
    look.speed = choices["speed"].as<int>();
    look.afterglow = choices["afterglow"].as<int>();
    // The page offers only the named backgrounds.
    look.background = BackgroundNamed(choices["background"].as<std::string>())
                          .value_or(ExportBackground::WindowBlue);
    look.wholeLamps = choices["wholeLamps"].as<bool>();
    return look;
}

// The chart the window shows and saves: Japanese header and axis words.
std::string JapaneseChartSvg(const std::string& name, const StepBytes& pattern, int lampCount)
{
    return ChartSvg(ja::ChartInputOf(name, pattern, lampCount));
}

// The files of an export of every pattern, each handed to the page's onFile(name, bytes
// view) as it is made; the view lives in Buffer until the next file.
class PageFiles : public ExportFileSink {
public:
    PageFiles(val onFile, std::string& buffer) : onFile_(std::move(onFile)), buffer_(buffer) {}
    std::int64_t Save(const std::string& name,
                      const std::function<void(ByteSink&)>& produce) override
    {
        StringSink out(buffer_);
        produce(out);
        onFile_(name, ByteView(buffer_));
        return static_cast<std::int64_t>(buffer_.size());
    }

private:
    // Bytes gathered into a string, emptied first.
    class StringSink : public ByteSink {
    public:
        explicit StringSink(std::string& bytes) : bytes_(bytes) { bytes_.clear(); }
        void Write(const void* data, std::size_t size) override
        {
            bytes_.append(static_cast<const char*>(data), size);
        }

    private:
        std::string& bytes_;
    };

    val onFile_;
    std::string& buffer_;
};

}  // namespace

val Page::ExportAnimation(int format, const val& look, val progress)
{
    try {
        ExportLook chosen = LookOf(look);
        chosen.format = static_cast<ImageFormat>(format);
        output8_ = EncodeAnimation(PlanExport(chosen), state_.pattern, state_.lampCount,
                                   ProgressOf(progress));
    } catch (const ExportCancelled&) {
        return Cancelled();
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    val result = Ok();
    result.set("bytes", ByteView(output8_));
    return result;
}

val Page::ChartSvg()
{
    try {
        output8_ = JapaneseChartSvg(playingName_, state_.pattern, state_.lampCount);
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    val result = Ok();
    result.set("bytes", ByteView(output8_));
    return result;
}

val Page::ExportAll(const std::string& extension, const val& look, double maxTotalBytes,
                    val onFile, val progress)
{
    EveryPatternChoice choice;
    if (maxTotalBytes >= 0) choice.maxTotalBytes = static_cast<std::int64_t>(maxTotalBytes);
    choice.extension = extension;
    choice.chart = extension == "svg";
    choice.look = LookOf(look);
    choice.chartInput = [](const std::string& name, const PlaybackState& state) {
        return ja::ChartInputOf(name, state.pattern, state.lampCount);
    };
    PageFiles sink(onFile, output8_);
    val failures = val::array();
    int failed = 0;
    const auto onFailure = [&](const ExportFailure& f) {
        ErrorInfo info = f.error;
        if (info.line < 0) info.line = f.titleLine;
        val entry = val::object();
        entry.set("line", f.titleLine);
        entry.set("name", f.name);
        entry.set("message", f.stage == ExportFailure::Stage::NoBody
                                 ? ja::LinePlace(f.titleLine, 0) + ja::NoBodyNote()
                                 : ja::JapaneseErrorMessage(info, 0));
        failures.set(failed++, entry);
    };
    EveryPatternResult outcome;
    try {
        outcome = ExportEveryPattern(lines_, choice, sink, onFailure, ProgressOf(progress));
    } catch (const Error& e) {
        return Failed(e.Info());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
    output8_.clear();
    if (outcome.cancelled) return Cancelled();
    if (outcome.capped) {
        val result = Failed(outcome.cap);
        result.set("failures", failures);
        return result;
    }
    val result = Ok();
    result.set("failures", failures);
    return result;
}

val ExportWords()
{
    val w = val::object();
    w.set("saveAnimationCommand", ja::SaveAnimationCommand());
    w.set("saveAnimationTitle", ja::SaveAnimationTitle());
    w.set("savingAnimation", ja::SavingAnimationProgress());
    w.set("saveChartTitle", ja::SaveChartTitle());
    w.set("cancel", ja::CancelButton());
    w.set("save", ja::SaveButton());
    w.set("background", ja::BackgroundLabel());
    w.set("blue", ja::BackgroundWindowBlue());
    w.set("black", ja::BackgroundBlack());
    w.set("white", ja::BackgroundWhite());
    w.set("transparent", ja::BackgroundTransparent());
    w.set("wholeLamps", ja::WholeLampsOption());
    w.set("gif", ja::GifLabel());
    w.set("webp", ja::WebpLabel());
    w.set("png", ja::PngLabel());
    w.set("svg", ja::SvgLabel());
    return w;
}

std::string ProposedName(const std::string& name, const std::string& extension)
{
    return ProposedFileName(name, extension);
}

}  // namespace blinkcheck::web
