/*
 * Exports the patterns of a text one at a time, with one plan and one playback state reused from
 * round to round. Each round asks progress, compiles into the state, builds a numbered name and
 * lets SaveOne check the limits before it hands the sink a callback that writes the bytes. A
 * pattern that fails to compile or save is counted, reported and passed by, while a system file
 * error leaves as an exception. Progress and the byte cap end the run early with a partial result.
 */
#include "EveryPattern.h"

#include <utility>
#include <vector>

#include "ExportNames.h"
#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// The lamp row's plan of the choice, as the window's save dialog makes it.
ExportPlan PlanOf(const EveryPatternChoice& choice)
{
    ExportLook look = choice.look;
    // Charts get a plan too, which SaveOne never reads; an extension without an image format falls
    // back to Gif here.
    look.format = ImageFormatOf("all." + choice.extension).value_or(ImageFormat::Gif);
    return PlanExport(look);
}

// Writes one pattern's file; returns its size. Every limit is checked before the sink is
// asked for the file.
std::int64_t SaveOne(const EveryPatternChoice& choice, const ExportPlan& plan,
                     const std::string& name, const std::string& fileName,
                     const PlaybackState& state, ExportFileSink& sink)
{
    if (!choice.chart) {
        CheckAnimationExport(plan, state.pattern, state.lampCount);
        return sink.Save(fileName, [&](ByteSink& out) {
            EncodeAnimation(out, plan, state.pattern, state.lampCount);
        });
    }
    ChartInput input = choice.chartInput(name, state);
    input.bandSteps = choice.bandSteps;
    // Laid out before the branch for what it throws, so a chart without steps fails before the
    // sink is asked; the SVG branch uses nothing else of it.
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
    CheckAnimationExport(PlanOf(choice), {0}, 1);
}

EveryPatternResult ExportEveryPattern(const LineSource& lines, const EveryPatternChoice& choice,
                                      ExportFileSink& sink,
                                      const std::function<void(const ExportFailure&)>& onFailure,
                                      const ExportProgress& progress)
{
    CheckEveryPatternChoice(choice);
    const ExportPlan plan = PlanOf(choice);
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
        // The number counts listed patterns, not written files: when the second of three fails,
        // the files are numbered 001 and 003.
        const std::string fileName =
            NumberedExportName(static_cast<int>(i) + 1, failure.name, choice.extension);
        try {
            result.bytes += SaveOne(choice, plan, failure.name, fileName, state, sink);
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
        // Tested after a file is written, so the total may pass the cap by part of that file. With
        // a cap of 100 and five patterns, files of 60 and 70 bytes stop the run at 130 with left =
        // 5 - 1 - 1 = 3. Reaching the cap on the last pattern is not capped.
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
