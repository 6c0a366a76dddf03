#include "EveryPattern.h"

#include <utility>
#include <vector>

#include "ExportNames.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// The lamp row's settings of the choice, as the window's save dialog makes them.
struct RowLook {
    LampPictures pictures;
    AnimationOptions animation;
    EncoderOptions encoder;
};

RowLook RowLookOf(const EveryPatternChoice& choice)
{
    RowLook look{OnBackground(BuiltInLampPictures(), choice.background), choice.animation,
                 choice.encoder};
    if (choice.wholeLamps && look.animation.lamps == 0) {
        look.animation.lamps = WholeLampsIn(look.animation.rowWidth, look.pictures);
    }
    look.encoder.transparentBackground = choice.background == ExportBackground::Transparent;
    return look;
}

ImageFormat FormatOf(const EveryPatternChoice& choice)
{
    return ImageFormatOf("all." + choice.extension).value_or(ImageFormat::Gif);
}

// Writes one pattern's file; returns its size. Every limit is checked before the sink is
// asked for the file.
std::int64_t SaveOne(const EveryPatternChoice& choice, const RowLook& look, const std::string& name,
                     const std::string& fileName, const PlaybackState& state, ExportFileSink& sink)
{
    if (!choice.chart) {
        const ImageFormat format = FormatOf(choice);
        CheckAnimationExport(format, state.pattern, state.lampCount, look.animation, look.encoder,
                             look.pictures);
        return sink.Save(fileName, [&](ByteSink& out) {
            EncodeAnimation(out, format, state.pattern, state.lampCount, look.animation,
                            look.encoder, look.pictures);
        });
    }
    ChartInput input = choice.chartInput(name, state);
    input.bandSteps = choice.bandSteps;
    const ChartLayout layout = LayoutChart(input.pattern.size(), input.lampCount, input.bandSteps);
    if (choice.extension == "svg") {
        return sink.Save(fileName, [&](ByteSink& out) { WriteChartSvg(out, input); });
    }
    CheckChartPicture(layout);
    return sink.Save(fileName, [&](ByteSink& out) { choice.chartPng(out, input); });
}

}  // namespace

void CheckEveryPatternChoice(const EveryPatternChoice& choice)
{
    if (choice.chart) return;
    CheckAnimationExport(FormatOf(choice), {0}, 1, choice.animation, choice.encoder,
                         BuiltInLampPictures());
}

EveryPatternResult ExportEveryPattern(const LineSource& lines, const EveryPatternChoice& choice,
                                      ExportFileSink& sink,
                                      const std::function<void(const ExportFailure&)>& onFailure,
                                      const ExportProgress& progress)
{
    CheckEveryPatternChoice(choice);
    const RowLook look = RowLookOf(choice);
    const std::vector<PatternTitle> titles = ListPatterns(lines);
    const auto total = static_cast<std::int64_t>(titles.size());
    EveryPatternResult result;
    PlaybackState state;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (progress && !progress(static_cast<std::int64_t>(i), total)) {
            result.cancelled = true;
            return result;
        }
        result.patterns = static_cast<int>(i) + 1;
        ExportFailure failure;
        failure.titleLine = titles[i].line;
        failure.name = Cp932ToUtf8(PatternName(lines.Line(titles[i].line)));
        const auto fail = [&](ExportFailure::Stage stage, ErrorInfo error) {
            failure.stage = stage;
            failure.error = std::move(error);
            ++result.failures;
            onFailure(failure);
        };
        try {
            if (CompilePattern(lines, failure.titleLine, state) != failure.titleLine) {
                fail(ExportFailure::Stage::NoBody, {});
                continue;
            }
        } catch (const PatternError& e) {
            fail(ExportFailure::Stage::Compile, e.Info());
            continue;
        }
        const std::string fileName =
            NumberedExportName(static_cast<int>(i) + 1, failure.name, choice.extension);
        try {
            result.bytes += SaveOne(choice, look, failure.name, fileName, state, sink);
            ++result.files;
        } catch (const FileError& e) {
            // A name taken by something else fails this pattern alone; a failing disk all.
            if (e.Info().problem == FileProblem::System) throw;
            fail(ExportFailure::Stage::Export, e.Info());
            continue;
        } catch (const Error& e) {
            fail(ExportFailure::Stage::Export, e.Info());
            continue;
        }
        if (choice.maxTotalBytes > 0 && result.bytes >= choice.maxTotalBytes &&
            i + 1 < titles.size()) {
            result.capped = true;
            result.cap.kind = ErrorKind::ExportTotalCap;
            result.cap.value = result.bytes;
            result.cap.limit = choice.maxTotalBytes;
            result.left = static_cast<int>(titles.size() - i - 1);
            return result;
        }
    }
    return result;
}

}  // namespace blinkcheck
