#include "ChartLayout.h"

#include <algorithm>

#include "Errors.h"

namespace blinkcheck {

PixelRect ChartLayout::Cell(const ChartBand& band, int step, int circuit) const
{
    return PixelRect{CellsLeft() + step * kCell, band.Top + kNumbersHeight + circuit * kCell, kCell,
                     kCell};
}

ChartLayout LayoutChart(std::size_t steps, int circuits, int bandSteps)
{
    ErrorInfo info;
    if (steps == 0) {
        info.Kind = ErrorKind::ExportEmpty;
        throw Error(info);
    }
    if (circuits <= 0) {
        info.Kind = ErrorKind::ExportNoLamps;
        throw Error(info);
    }
    if (steps > kChartMaxSteps) {
        info.Kind = ErrorKind::ExportFailed;
        info.Value = static_cast<std::int64_t>(steps);
        info.Limit = static_cast<std::int64_t>(kChartMaxSteps);
        info.Text = "a chart shows at most " + std::to_string(kChartMaxSteps) + " steps, not " +
                    std::to_string(steps);
        throw Error(info);
    }
    bandSteps = std::clamp(bandSteps, 1, kChartMaxBandSteps);
    ChartLayout l;
    l.Circuits = circuits;
    l.Steps = steps;
    const int widest =
        static_cast<int>(std::min<std::size_t>(steps, static_cast<std::size_t>(bandSteps)));
    l.Width = std::max(ChartLayout::kMinWidth,
                       l.CellsLeft() + widest * ChartLayout::kCell + ChartLayout::kMargin);
    int y = ChartLayout::kMargin + ChartLayout::kTitleHeight + ChartLayout::kInfoHeight;
    for (std::size_t first = 0; first < steps; first += static_cast<std::size_t>(bandSteps)) {
        ChartBand band;
        band.FirstStep = first;
        band.Steps = static_cast<int>(
            std::min<std::size_t>(steps - first, static_cast<std::size_t>(bandSteps)));
        band.Top = y + ChartLayout::kBandGap;
        l.Bands.push_back(band);
        y = band.Top + ChartLayout::kNumbersHeight + circuits * ChartLayout::kCell;
    }
    l.Height = y + ChartLayout::kMargin;
    return l;
}

bool ChartNumbersStep(std::size_t step)
{
    return step == 0 || (step + 1) % 10 == 0;
}

}  // namespace blinkcheck
