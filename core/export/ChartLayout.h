#pragma once
// Where the parts of a pattern's timing chart go: a header, then bands of at most a given
// number of steps, each with step numbers along the top and one row of cells per circuit
// (circuit 0 at the top), one column per step. Painting it is the front ends' work.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LampRow.h"
#include "Playback.h"

namespace blinkcheck {

// Default and largest number of steps in one band.
inline constexpr int kChartBandSteps = 64;
inline constexpr int kChartMaxBandSteps = 1000;
// Longest pattern a chart is drawn for (the picture grows with every step).
inline constexpr std::size_t kChartMaxSteps = 8192;

struct ChartBand {
    std::size_t FirstStep = 0;  // 0-based index of the band's first step
    int Steps = 0;              // steps in the band
    int Top = 0;                // y of the band's step numbers
};

struct ChartLayout {
    static constexpr int kMargin = 12;
    static constexpr int kCell = 14;           // side of a cell
    static constexpr int kTitleHeight = 22;    // the title line
    static constexpr int kInfoHeight = 18;     // the lamp and step count line
    static constexpr int kNumbersHeight = 16;  // step numbers above a band
    static constexpr int kBandGap = 14;        // between bands
    static constexpr int kLabelWidth = 24;     // circuit numbers left of the cells
    static constexpr int kMinWidth = 320;      // room for the header

    int Circuits = 0;
    std::size_t Steps = 0;
    int Width = 0;
    int Height = 0;
    std::vector<ChartBand> Bands;

    // The cell of step `step` (0-based, in the band) and `circuit` of a band.
    PixelRect Cell(const ChartBand& band, int step, int circuit) const;
    // Left edge of the cells.
    int CellsLeft() const { return kMargin + kLabelWidth; }
};

// The layout of a chart of `steps` steps and `circuits` circuits with at most `bandSteps`
// steps a band (clamped to 1..kChartMaxBandSteps). Throws Error ExportEmpty (no steps),
// ExportNoLamps (circuits 0 or below) or ExportFailed (more than kChartMaxSteps steps).
ChartLayout LayoutChart(std::size_t steps, int circuits, int bandSteps = kChartBandSteps);

// Whether the step numbers show above step `step` (0-based): the first and every tenth.
bool ChartNumbersStep(std::size_t step);

}  // namespace blinkcheck
