#pragma once
// An export of every pattern of a text, one file each, as blinkcheck-cli render --all and
// chart --all write them and the page puts them in a ZIP: the patterns listed, each
// compiled, named, encoded and handed to a sink, a failing one reported and passed by.

#include <cstdint>
#include <functional>
#include <string>

#include "AnimationEncoders.h"
#include "AnimationRenderer.h"
#include "ByteSink.h"
#include "ChartLayout.h"
#include "Errors.h"
#include "ExportLook.h"
#include "PatternCompiler.h"

namespace blinkcheck {

// The files of one export of every pattern stop once they reach this many bytes.
inline constexpr std::int64_t kDefaultMaxTotalBytes = std::int64_t{1024} << 20;

// What each pattern becomes.
struct EveryPatternChoice {
    std::string extension = "gif";  // the lamp row: gif, webp or png; a chart: svg or png
    bool chart = false;
    // The lamp row's look (with chart false); its format follows the extension.
    ExportLook look;
    // The chart's header and axis words for the pattern named name (UTF-8); bandSteps is
    // set afterwards (with chart true).
    std::function<ChartInput(const std::string& name, const PlaybackState& pattern)> chartInput;
    int bandSteps = kChartBandSteps;
    // Writes a chart as PNG (the core paints none); needed for a chart with extension png.
    std::function<void(ByteSink& out, const ChartInput& input)> chartPng;
    std::int64_t maxTotalBytes = kDefaultMaxTotalBytes;  // 0: no cap
};

// Where the files go.
class ExportFileSink {
public:
    virtual ~ExportFileSink() = default;
    // Makes the file `name` of what produce writes, whole or not at all, and returns its
    // size in bytes. Throws what produce throws, and FileError.
    virtual std::int64_t Save(const std::string& name,
                              const std::function<void(ByteSink&)>& produce) = 0;
};

// A pattern left out.
struct ExportFailure {
    enum class Stage {
        NoBody,   // the title is the text's last line (error is empty)
        Compile,  // the pattern does not compile: error.line is the failing line
        Export,   // it cannot be made into a file, or the sink refused the name
    };
    Stage stage = Stage::Compile;
    int titleLine = 0;  // 0-based
    std::string name;   // PatternName, UTF-8
    ErrorInfo error;
};

struct EveryPatternResult {
    int patterns = 0;        // patterns gone through, left-out ones included
    std::int64_t files = 0;  // files written
    std::int64_t bytes = 0;  // their size in all
    int failures = 0;        // patterns left out
    bool cancelled = false;  // progress said stop
    // Set when the files reached maxTotalBytes with patterns still to go: kind
    // ExportTotalCap, value the bytes written, limit the cap.
    bool capped = false;
    ErrorInfo cap;
    int left = 0;  // with capped: patterns not exported
};

// Throws the Error of a choice no pattern can be exported with (an animation's size
// limits, which follow from the options alone), before any work.
void CheckEveryPatternChoice(const EveryPatternChoice& choice);

// Exports every pattern of lines in text order, the file of pattern N (from 1) named
// NumberedExportName(N, its name, extension). A pattern that fails goes to onFailure and the
// others go on. progress(patterns done, patterns) comes before each pattern; false from it
// stops (cancelled). Throws what CheckEveryPatternChoice throws, and a FileError of the
// system (FileProblem::System) from the sink: no later file could be written either.
EveryPatternResult ExportEveryPattern(const LineSource& lines, const EveryPatternChoice& choice,
                                      ExportFileSink& sink,
                                      const std::function<void(const ExportFailure&)>& onFailure,
                                      const ExportProgress& progress = {});

}  // namespace blinkcheck
