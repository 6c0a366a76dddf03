#pragma once
// The timing chart of a pattern as a file: a picture (PNG) painted with Qt, or the core's SVG,
// both laid out by the core's LayoutChart and ChartLabels. Shared by the window and the
// command line.

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

#include "ByteSink.h"
#include "ChartLayout.h"
#include "Playback.h"

class QPainter;

namespace blinkcheck {


enum class ChartFormat { Svg, Png };

// The format named by the extension of `path` (".svg", ".png", any letter case).
std::optional<ChartFormat> ChartFormatOf(std::string_view path);

// Paints the chart of `input` laid out as `layout` with its top-left corner at (0, 0).
void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartInput& input);

// The chart as a picture. Throws what LayoutChart and CheckChartPicture throw, and Error
// ExportNoMemory when the picture cannot be made. Needs a QGuiApplication (fonts).
QImage ChartImage(const ChartInput& input);

// The chart's file bytes in `format`. Throws what ChartImage (PNG) or LayoutChart (SVG)
// throws, and Error ExportFailed when Qt cannot encode it.
QByteArray ChartBytes(ChartFormat format, const ChartInput& input);

// The chart as PNG written to `out`. Throws what ChartImage throws, what `out` throws, and
// Error ExportFailed when Qt cannot encode it.
void WriteChartPng(ByteSink& out, const ChartInput& input);

// ChartBytes streamed to `path`, which gets the file whole or not at all. Throws those
// errors, before the file is touched, and FileError.
void ExportChart(const std::string& path, ChartFormat format, const ChartInput& input);

}  // namespace blinkcheck
