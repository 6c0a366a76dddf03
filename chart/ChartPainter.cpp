#include "ChartPainter.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QSvgGenerator>

#include "Errors.h"
#include "PathNames.h"
#include "SafeFile.h"

namespace blinkcheck {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kGrid(200, 200, 200);
const QColor kLit(255, 170, 0);
const QColor kText(40, 40, 40);

QFont ChartFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

[[noreturn]] void ChartFailed(const std::string& what)
{
    ErrorInfo info;
    info.Kind = ErrorKind::ExportFailed;
    info.Text = what;
    throw Error(std::move(info));
}

}  // namespace

std::optional<ChartFormat> ChartFormatOf(std::string_view path)
{
    if (HasExtension(path, "svg")) return ChartFormat::Svg;
    if (HasExtension(path, "png")) return ChartFormat::Png;
    return std::nullopt;
}

void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartInput& input)
{
    using L = ChartLayout;
    painter.fillRect(QRect(0, 0, layout.Width, layout.Height), kBackground);
    painter.setPen(kText);
    painter.setFont(ChartFont(16, true));
    painter.drawText(QRect(L::kMargin, L::kMargin, layout.Width - 2 * L::kMargin, L::kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(input.Title));
    painter.setFont(ChartFont(12));
    painter.drawText(QRect(L::kMargin, L::kMargin + L::kTitleHeight, layout.Width - 2 * L::kMargin,
                           L::kInfoHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(input.Info));

    painter.setFont(ChartFont(10));
    for (const ChartBand& band : layout.Bands) {
        for (int i = 0; i < band.Steps; ++i) {
            const std::size_t step = band.FirstStep + static_cast<std::size_t>(i);
            const PixelRect top = layout.Cell(band, i, 0);
            if (ChartNumbersStep(step)) {
                painter.setPen(kText);
                painter.drawText(QRect(top.X - L::kCell, band.Top, 3 * L::kCell, L::kNumbersHeight),
                                 Qt::AlignHCenter | Qt::AlignBottom, QString::number(step + 1));
            }
            const std::uint8_t value = input.Pattern[step];
            for (int c = 0; c < layout.Circuits; ++c) {
                const PixelRect r = layout.Cell(band, i, c);
                const bool lit = c < 8 && ((value >> c) & 1) != 0;
                painter.fillRect(QRect(r.X, r.Y, r.Width, r.Height), lit ? kLit : kBackground);
            }
        }
        // The grid over the cells, and the circuit numbers on the left.
        painter.setPen(QPen(kGrid, 1));
        const PixelRect first = layout.Cell(band, 0, 0);
        const int right = first.X + band.Steps * L::kCell;
        const int bottom = first.Y + layout.Circuits * L::kCell;
        for (int c = 0; c <= layout.Circuits; ++c) {
            painter.drawLine(first.X, first.Y + c * L::kCell, right, first.Y + c * L::kCell);
        }
        for (int i = 0; i <= band.Steps; ++i) {
            painter.drawLine(first.X + i * L::kCell, first.Y, first.X + i * L::kCell, bottom);
        }
        painter.setPen(kText);
        for (int c = 0; c < layout.Circuits; ++c) {
            painter.drawText(
                QRect(L::kMargin, first.Y + c * L::kCell, L::kLabelWidth - 4, L::kCell),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(c));
        }
    }
}

QImage ChartImage(const ChartInput& input)
{
    const ChartLayout layout = LayoutChart(input.Pattern.size(), input.LampCount, input.BandSteps);
    QImage image(layout.Width, layout.Height, QImage::Format_RGB32);
    if (image.isNull()) {
        ChartFailed("chart: out of memory");
    }
    QPainter painter(&image);
    PaintChart(painter, layout, input);
    return image;
}

QByteArray ChartBytes(ChartFormat format, const ChartInput& input)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ChartFormat::Png) {
        if (!ChartImage(input).save(&buffer, "PNG")) {
            ChartFailed("PNG: cannot encode the chart");
        }
        return bytes;
    }
    const ChartLayout layout = LayoutChart(input.Pattern.size(), input.LampCount, input.BandSteps);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(layout.Width, layout.Height));
    svg.setViewBox(QRect(0, 0, layout.Width, layout.Height));
    svg.setTitle(QString::fromStdString(input.Title));
    {
        QPainter painter;
        if (!painter.begin(&svg)) {
            ChartFailed("SVG: cannot start the drawing");
        }
        PaintChart(painter, layout, input);
    }
    return bytes;
}

void ExportChart(const std::string& path, ChartFormat format, const ChartInput& input)
{
    const QByteArray bytes = ChartBytes(format, input);
    SaveFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace blinkcheck
