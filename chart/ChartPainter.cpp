/*
 * Draws a pattern's timing chart with Qt and delivers it as a picture, as bytes in memory or as a
 * saved file. LayoutChart first fixes the geometry from the step count, lamp count and band width;
 * PaintChart then draws on that layout, ChartImage supplies the canvas, and WritePng encodes the
 * picture into whichever QIODevice it is given. The SVG takes a separate path through ChartSvg or
 * WriteChartSvg and needs no painter. When a PNG is streamed, SinkDevice holds back an exception
 * from the ByteSink while Qt is running, so Rethrow has to follow the encoding.
 */
#include "ChartPainter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <exception>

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
    // Pixels rather than points, so the text keeps its proportion to the cells whatever resolution
    // the paint device reports.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

[[noreturn]] void ChartFailed(const std::string& what)
{
    ErrorInfo info;
    info.kind = ErrorKind::ExportFailed;
    info.text = what;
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
    painter.fillRect(QRect(0, 0, layout.width, layout.height), kBackground);
    for (const ChartBand& band : layout.bands) {
        for (int i = 0; i < band.steps; ++i) {
            // Bit c of a step's byte is circuit c, counted from 0: a value of 5 (binary 101) fills
            // the cells of circuits 0 and 2.
            const std::uint8_t value = input.pattern[band.firstStep + static_cast<std::size_t>(i)];
            for (int c = 0; c < layout.circuits && c < 8; ++c) {
                if (((value >> c) & 1) != 0) {
                    const PixelRect r = layout.Cell(band, i, c);
                    painter.fillRect(QRect(r.x, r.y, r.width, r.height), kLit);
                }
            }
        }
        // The grid comes after the fills; drawn first, its lines would be covered wherever a lit
        // cell lies over them.
        painter.setPen(QPen(kGrid, 1));
        const PixelRect first = layout.Cell(band, 0, 0);
        const int right = first.x + band.steps * L::kCell;
        const int bottom = first.y + layout.circuits * L::kCell;
        // One line more than there are rows, to close the last one: 4 circuits take 5 horizontal
        // lines. The column loop below does the same.
        for (int c = 0; c <= layout.circuits; ++c) {
            painter.drawLine(first.x, first.y + c * L::kCell, right, first.y + c * L::kCell);
        }
        for (int i = 0; i <= band.steps; ++i) {
            painter.drawLine(first.x + i * L::kCell, first.y, first.x + i * L::kCell, bottom);
        }
    }
    painter.setPen(kText);
    for (const ChartLabel& label : ChartLabels(layout, input)) {
        const QFont font = ChartFont(label.size, label.bold);
        const QString text = QString::fromStdString(label.text);
        painter.setFont(font);
        qreal x = label.x;
        // drawText starts at the left end of the baseline, so other anchors shift x by the
        // measured width: a 30-pixel text anchored at 100 starts at 85 for Middle and at 70 for
        // the remaining anchor.
        if (label.align != ChartLabel::Anchor::Start) {
            const qreal width = QFontMetricsF(font).horizontalAdvance(text);
            x -= label.align == ChartLabel::Anchor::Middle ? width / 2 : width;
        }
        painter.drawText(QPointF(x, label.baseline), text);
    }
}

QImage ChartImage(const ChartInput& input)
{
    const ChartLayout layout = LayoutChart(input.pattern.size(), input.lampCount, input.bandSteps);
    CheckChartPicture(layout);
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    // QImage reports a failed allocation as a null image, not by throwing, so it has to be tested
    // before a painter is opened on it.
    if (image.isNull()) {
        ErrorInfo info;
        info.kind = ErrorKind::ExportNoMemory;
        info.text = "chart";
        throw Error(std::move(info));
    }
    QPainter painter(&image);
    PaintChart(painter, layout, input);
    return image;
}

namespace {

// A write-only device that passes what Qt writes to a ByteSink. An exception must not cross
// Qt's frames: a failed write is kept, Qt sees an error, and Rethrow throws it afterwards.
class SinkDevice : public QIODevice {
public:
    // Opened at once, because QIODevice refuses writes to a device that is not open.
    explicit SinkDevice(ByteSink& out) : out_(out) { open(QIODevice::WriteOnly); }

    void Rethrow() const
    {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

protected:
    qint64 readData(char* /*data*/, qint64 /*size*/) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // After a failure the sink is not called again, so the exception kept is the first one,
        // the cause of the rest.
        if (failure_) {
            return -1;
        }
        try {
            out_.Write(data, static_cast<std::size_t>(size));
            // The sink either takes the whole block or throws, so a normal return counts as all
            // bytes written.
            return size;
        } catch (...) {
            failure_ = std::current_exception();
            return -1;
        }
    }

private:
    // Not owned; the sink must outlive the device.
    ByteSink& out_;
    std::exception_ptr failure_;
};

// Writes the chart's PNG file to `device`.
void WritePng(const ChartInput& input, QIODevice& device)
{
    if (!ChartImage(input).save(&device, "PNG")) {
        ChartFailed("PNG: cannot encode the chart");
    }
}

}  // namespace

QByteArray ChartBytes(ChartFormat format, const ChartInput& input)
{
    if (format == ChartFormat::Svg) {
        const std::string svg = ChartSvg(input);
        return QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
    }
    QByteArray bytes;
    // The buffer writes directly into `bytes`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WritePng(input, buffer);
    return bytes;
}

void WriteChartPng(ByteSink& out, const ChartInput& input)
{
    SinkDevice device(out);
    try {
        WritePng(input, device);
    } catch (...) {
        // When the sink failed, its own exception replaces the ExportFailed that WritePng raises
        // as a consequence. With none kept, Rethrow returns and the current exception goes on.
        device.Rethrow();
        throw;
    }
    // Covers a write that failed although save() reported success.
    device.Rethrow();
}

void ExportChart(const std::string& path, ChartFormat format, const ChartInput& input)
{
    // Refused before the temporary file is made.
    const ChartLayout layout = LayoutChart(input.pattern.size(), input.lampCount, input.bandSteps);
    // Only the PNG is held to the picture check. LayoutChart above runs for both formats, so its
    // errors also come before saving starts.
    if (format == ChartFormat::Png) {
        CheckChartPicture(layout);
    }
    SaveFileStreamed(path, [&](ByteSink& out) {
        if (format == ChartFormat::Svg) {
            WriteChartSvg(out, input);
            return;
        }
        WriteChartPng(out, input);
    });
}

}  // namespace blinkcheck
