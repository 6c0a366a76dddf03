#pragma once
// Where the parts of a pattern's timing chart go: a header, the axis words, then bands of at
// most a given number of steps, each with step numbers along the top and one row of cells per
// circuit (circuit 1 at the top), one column per step. Every text is a label of its own,
// anchored at one point, so a wider or narrower font never runs one into another.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteSink.h"
#include "LampRow.h"
#include "Playback.h"

namespace blinkcheck {

// Default and largest number of steps in one band.
inline constexpr int kChartBandSteps = 64;
inline constexpr int kChartMaxBandSteps = 1000;
// Longest pattern a chart is drawn for (the picture grows with every step).
inline constexpr std::size_t kChartMaxSteps = 8192;
// The most pixels a chart picture may have: 128 MiB at 4 bytes a pixel. The longest pattern
// fits at 13 steps a band or more.
inline constexpr std::int64_t kChartMaxPixels = std::int64_t{1} << 25;

// What a chart shows, with the words of the front end that draws it.
struct ChartInput {
    std::string title;        // the pattern's name, UTF-8
    std::string info;         // the header's second line (circuit and step counts), UTF-8
    std::string circuitAxis;  // the word over the circuit numbers ("回路", "circuit")
    std::string stepAxis;     // the word over the step numbers ("ステップ", "step")
    StepBytes pattern;
    int lampCount = 0;
    int bandSteps = kChartBandSteps;
};

// The fonts a chart's text asks for, best first, ending in a generic family.
inline constexpr const char* kChartFontFamilies = "IPAPGothic, 'Noto Sans CJK JP', sans-serif";

// One text of the chart: placed at (X, Baseline) by Anchor, in a font of Size pixels.
struct ChartLabel {
    enum class Anchor { Start, Middle, End };
    int x = 0;
    int baseline = 0;
    Anchor align = Anchor::Start;
    int size = 10;
    bool bold = false;
    std::string text;  // UTF-8
};

struct ChartBand {
    std::size_t firstStep = 0;  // 0-based index of the band's first step
    int steps = 0;              // steps in the band
    int top = 0;                // y of the band's step numbers
};

struct ChartLayout {
    static constexpr int kMargin = 12;
    static constexpr int kCell = 14;           // side of a cell
    static constexpr int kTitleHeight = 22;    // the title line
    static constexpr int kInfoHeight = 18;     // the circuit and step count line
    static constexpr int kAxisHeight = 16;     // the axis words above the first band
    static constexpr int kNumbersHeight = 16;  // step numbers above a band
    static constexpr int kBandGap = 14;        // between bands
    static constexpr int kLabelWidth = 44;     // circuit numbers (and their axis word) left of
                                               // the cells
    static constexpr int kMinWidth = 320;      // room for the header

    int circuits = 0;
    std::size_t steps = 0;
    int width = 0;
    int height = 0;
    int axisTop = 0;  // y of the axis words
    std::vector<ChartBand> bands;

    // The cell of step `step` (0-based, in the band) and `circuit` of a band.
    PixelRect Cell(const ChartBand& band, int step, int circuit) const;
    // Left edge of the cells.
    int CellsLeft() const { return kMargin + kLabelWidth; }
};

// The layout of a chart of `steps` steps and `circuits` circuits with at most `bandSteps`
// steps a band (clamped to 1..kChartMaxBandSteps). Throws Error ExportEmpty (no steps),
// ExportNoLamps (circuits 0 or below) or ChartTooLong (more than kChartMaxSteps steps).
ChartLayout LayoutChart(std::size_t steps, int circuits, int bandSteps = kChartBandSteps);

// Throws Error ExportTooLarge when `layout` painted as a picture would pass a PNG side
// (kPngMaxSide, PngSide) or kChartMaxPixels (ChartPixels). Called before the picture is made.
void CheckChartPicture(const ChartLayout& layout);

// Whether a number shows above step `step` (0-based) of `band`: the band's first step, and
// every tenth that is not crowding it.
bool ChartNumbersStep(const ChartBand& band, std::size_t step);

// Every text of the chart of `input` laid out as `layout`: title, counts, axis words, step
// numbers and circuit numbers (both counted from 1).
std::vector<ChartLabel> ChartLabels(const ChartLayout& layout, const ChartInput& input);

// The chart as an SVG document (UTF-8): cells and grid as shapes, each label one <text>, the
// font list given once; written to `out` a piece at a time. Throws what LayoutChart and `out`
// throw (LayoutChart's before anything is written).
void WriteChartSvg(ByteSink& out, const ChartInput& input);
// The same document as a string.
std::string ChartSvg(const ChartInput& input);

}  // namespace blinkcheck
