#pragma once
// The timing chart of a pattern painted with Qt: a picture (PNG) or a drawing (SVG), laid out
// by the core's LayoutChart. Shared by the window and the command line.

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

#include "ChartLayout.h"
#include "Playback.h"

class QPainter;

namespace blinkcheck {

struct ChartInput {
    std::string Title;  // the pattern's title, UTF-8
    std::string Info;   // the header's second line (lamp and step counts), UTF-8, worded by
                        // the front end
    aByte Pattern;
    int LampCount = 0;
    int BandSteps = kChartBandSteps;
};

enum class ChartFormat { Svg, Png };

// The format named by the extension of `path` (".svg", ".png", any letter case).
std::optional<ChartFormat> ChartFormatOf(std::string_view path);

// Paints the chart of `input` laid out as `layout` with its top-left corner at (0, 0).
void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartInput& input);

// The chart as a picture. Throws what LayoutChart and CheckChartPicture throw, and Error
// ExportNoMemory when the picture cannot be made. Needs a QGuiApplication (fonts).
QImage ChartImage(const ChartInput& input);

// The chart's file bytes in `format`. Throws what LayoutChart throws, and Error ExportFailed
// when Qt cannot encode it.
QByteArray ChartBytes(ChartFormat format, const ChartInput& input);

// ChartBytes streamed to `path`, which gets the file whole or not at all. Throws those
// errors, before the file is touched, and FileError.
void ExportChart(const std::string& path, ChartFormat format, const ChartInput& input);

}  // namespace blinkcheck
