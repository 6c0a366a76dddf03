#include "ChartPainter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <new>

#include "Errors.h"
#include "PathNames.h"
#include "SafeFile.h"

namespace blinkcheck {

namespace {

const QColor kBackground(255, 255, 255);
const QColor kGrid(200, 200, 200);
const QColor kLit(255, 170, 0);
const QColor kText(40, 40, 40);

QFont ChartFont(int pixels, bool bold)
{
    // The same families as the SVG's font list, in the same order.
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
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
    for (const ChartBand& band : layout.Bands) {
        for (int i = 0; i < band.Steps; ++i) {
            const std::uint8_t value = input.Pattern[band.FirstStep + static_cast<std::size_t>(i)];
            for (int c = 0; c < layout.Circuits && c < 8; ++c) {
                if (((value >> c) & 1) != 0) {
                    const PixelRect r = layout.Cell(band, i, c);
                    painter.fillRect(QRect(r.X, r.Y, r.Width, r.Height), kLit);
                }
            }
        }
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
    }
    painter.setPen(kText);
    for (const ChartLabel& label : ChartLabels(layout, input)) {
        const QFont font = ChartFont(label.Size, label.Bold);
        const QString text = QString::fromStdString(label.Text);
        painter.setFont(font);
        qreal x = label.X;
        if (label.Align != ChartLabel::Anchor::Start) {
            const qreal width = QFontMetricsF(font).horizontalAdvance(text);
            x -= label.Align == ChartLabel::Anchor::Middle ? width / 2 : width;
        }
        painter.drawText(QPointF(x, label.Baseline), text);
    }
}

QImage ChartImage(const ChartInput& input)
{
    const ChartLayout layout = LayoutChart(input.Pattern.size(), input.LampCount, input.BandSteps);
    QImage image(layout.Width, layout.Height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw std::bad_alloc();
    }
    QPainter painter(&image);
    PaintChart(painter, layout, input);
    return image;
}

QByteArray ChartBytes(ChartFormat format, const ChartInput& input)
{
    if (format == ChartFormat::Svg) {
        const std::string svg = ChartSvg(input);
        return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ChartImage(input).save(&buffer, "PNG")) {
        ChartFailed("PNG: cannot encode the chart");
    }
    return bytes;
}

void ExportChart(const std::string& path, ChartFormat format, const ChartInput& input)
{
    const QByteArray bytes = ChartBytes(format, input);
    SaveFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace blinkcheck
