#include "ChartLayout.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "AnimationEncoders.h"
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
        info.Kind = ErrorKind::ChartTooLong;
        info.Value = static_cast<std::int64_t>(steps);
        info.Limit = static_cast<std::int64_t>(kChartMaxSteps);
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
    l.AxisTop = ChartLayout::kMargin + ChartLayout::kTitleHeight + ChartLayout::kInfoHeight;
    int y = l.AxisTop + ChartLayout::kAxisHeight - ChartLayout::kBandGap;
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

void CheckChartPicture(const ChartLayout& layout)
{
    if (layout.Width > kPngMaxSide || layout.Height > kPngMaxSide) {
        throw Error(
            TooLargeInfo(ExportBound::PngSide, std::max(layout.Width, layout.Height), kPngMaxSide));
    }
    const std::int64_t pixels = std::int64_t{layout.Width} * layout.Height;
    if (pixels > kChartMaxPixels) {
        throw Error(TooLargeInfo(ExportBound::ChartPixels, pixels, kChartMaxPixels));
    }
}

bool ChartNumbersStep(const ChartBand& band, std::size_t step)
{
    // Numbers have four digits at most; three cells keep two of them apart.
    constexpr std::size_t kRoom = 3;
    return step == band.FirstStep || ((step + 1) % 10 == 0 && step >= band.FirstStep + kRoom);
}

std::vector<ChartLabel> ChartLabels(const ChartLayout& l, const ChartInput& input)
{
    using L = ChartLayout;
    // A baseline that centres a font of `size` pixels in a row from `top` of `height`.
    const auto baseline = [](int top, int height, int size) {
        return top + (height + size * 3 / 4) / 2;
    };
    std::vector<ChartLabel> labels;
    labels.push_back({L::kMargin, baseline(L::kMargin, L::kTitleHeight, 16),
                      ChartLabel::Anchor::Start, 16, true, input.Title});
    labels.push_back({L::kMargin, baseline(L::kMargin + L::kTitleHeight, L::kInfoHeight, 12),
                      ChartLabel::Anchor::Start, 12, false, input.Info});
    const int axisBaseline = baseline(l.AxisTop, L::kAxisHeight, 10);
    labels.push_back(
        {l.CellsLeft() - 4, axisBaseline, ChartLabel::Anchor::End, 10, false, input.CircuitAxis});
    labels.push_back(
        {l.CellsLeft(), axisBaseline, ChartLabel::Anchor::Start, 10, false, input.StepAxis});
    for (const ChartBand& band : l.Bands) {
        for (int i = 0; i < band.Steps; ++i) {
            const std::size_t step = band.FirstStep + static_cast<std::size_t>(i);
            if (ChartNumbersStep(band, step)) {
                const PixelRect cell = l.Cell(band, i, 0);
                labels.push_back({cell.X + L::kCell / 2, band.Top + L::kNumbersHeight - 4,
                                  ChartLabel::Anchor::Middle, 10, false, std::to_string(step + 1)});
            }
        }
        for (int c = 0; c < l.Circuits; ++c) {
            const PixelRect cell = l.Cell(band, 0, c);
            labels.push_back({l.CellsLeft() - 4, baseline(cell.Y, L::kCell, 10),
                              ChartLabel::Anchor::End, 10, false, std::to_string(c + 1)});
        }
    }
    return labels;
}

namespace {

// Text for XML: markup characters escaped, characters XML cannot hold made U+FFFD.
std::string Xml(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if ((u < 0x20 && ch != '\t') || u == 0x7F) {
                    out += "\xEF\xBF\xBD";
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

// Appends the parts in one go (and keeps GCC 12 from warning about string temporaries).
void Append(std::string& out, std::initializer_list<std::string_view> parts)
{
    for (const std::string_view part : parts) {
        out += part;
    }
}

std::string Attr(const char* name, int value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// Appends to a string (ChartSvg).
class StringSink : public ByteSink {
public:
    explicit StringSink(std::string& out) : out_(out) {}
    void Write(const void* Data, std::size_t Size) override
    {
        out_.append(static_cast<const char*>(Data), Size);
    }

private:
    std::string& out_;
};

}  // namespace

void WriteChartSvg(ByteSink& out, const ChartInput& input)
{
    using L = ChartLayout;
    const ChartLayout l = LayoutChart(input.Pattern.size(), input.LampCount, input.BandSteps);
    // Handed to `out` a band or some labels at a time, so that a long chart is never held whole.
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    const auto flush = [&](std::string& text) {
        out.Write(text.data(), text.size());
        text.clear();
    };
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" "
        "baseProfile=\"tiny\"";
    svg += Attr("width", l.Width) + Attr("height", l.Height);
    svg += " viewBox=\"0 0 " + std::to_string(l.Width) + " " + std::to_string(l.Height) + "\">\n";
    svg += "<title>" + Xml(input.Title) + "</title>\n";
    svg += "<rect x=\"0\" y=\"0\"" + Attr("width", l.Width) + Attr("height", l.Height) +
           " fill=\"#ffffff\"/>\n";
    for (const ChartBand& band : l.Bands) {
        svg += "<g fill=\"#ffaa00\">\n";
        for (int i = 0; i < band.Steps; ++i) {
            const std::uint8_t value = input.Pattern[band.FirstStep + static_cast<std::size_t>(i)];
            for (int c = 0; c < l.Circuits && c < 8; ++c) {
                if (((value >> c) & 1) != 0) {
                    const PixelRect r = l.Cell(band, i, c);
                    svg += "<rect" + Attr("x", r.X) + Attr("y", r.Y) + Attr("width", r.Width) +
                           Attr("height", r.Height) + "/>\n";
                }
            }
        }
        svg += "</g>\n";
        // The grid on pixel centres, so each line is one pixel wide.
        const PixelRect first = l.Cell(band, 0, 0);
        const int right = first.X + band.Steps * L::kCell;
        const int bottom = first.Y + l.Circuits * L::kCell;
        std::string d;
        for (int c = 0; c <= l.Circuits; ++c) {
            Append(d, {"M", std::to_string(first.X), " ", std::to_string(first.Y + c * L::kCell),
                       ".5H", std::to_string(right)});
        }
        for (int i = 0; i <= band.Steps; ++i) {
            Append(d, {"M", std::to_string(first.X + i * L::kCell), ".5 ", std::to_string(first.Y),
                       "V", std::to_string(bottom)});
        }
        svg += "<path fill=\"none\" stroke=\"#c8c8c8\" stroke-width=\"1\" d=\"" + d + "\"/>\n";
        flush(svg);
    }
    svg += "<g font-family=\"" + Xml(kChartFontFamilies) + "\" fill=\"#282828\">\n";
    for (const ChartLabel& label : ChartLabels(l, input)) {
        if (label.Text.empty()) {
            continue;
        }
        svg += "<text" + Attr("x", label.X) + Attr("y", label.Baseline) +
               Attr("font-size", label.Size);
        if (label.Align != ChartLabel::Anchor::Start) {
            svg += label.Align == ChartLabel::Anchor::Middle ? " text-anchor=\"middle\""
                                                             : " text-anchor=\"end\"";
        }
        if (label.Bold) {
            svg += " font-weight=\"bold\"";
        }
        Append(svg, {">", Xml(label.Text), "</text>\n"});
        if (svg.size() >= kPiece) {
            flush(svg);
        }
    }
    svg += "</g>\n</svg>\n";
    flush(svg);
}

std::string ChartSvg(const ChartInput& input)
{
    std::string svg;
    StringSink out(svg);
    WriteChartSvg(out, input);
    return svg;
}

}  // namespace blinkcheck
