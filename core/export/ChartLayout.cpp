/*
 * Lays out a chart of steps across and circuits down, broken into bands stacked below each other,
 * and writes it as SVG. LayoutChart fixes all positions; Cell, ChartLabels and WriteChartSvg
 * derive theirs from its result, so a change of spacing there moves cells, grid and labels
 * together. CheckChartPicture holds the limits for a chart made as a pixel picture, and the SVG
 * path does not call it. Steps and circuits count from 0 in the code and from 1 in the printed
 * labels.
 */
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
    // `step` counts from the start of the band, not of the pattern; callers subtract
    // band.firstStep or loop within the band.
    return PixelRect{CellsLeft() + step * kCell, band.top + kNumbersHeight + circuit * kCell, kCell,
                     kCell};
}

ChartLayout LayoutChart(std::size_t steps, int circuits, int bandSteps)
{
    ErrorInfo info;
    if (steps == 0) {
        info.kind = ErrorKind::ExportEmpty;
        throw Error(info);
    }
    if (circuits <= 0) {
        info.kind = ErrorKind::ExportNoLamps;
        throw Error(info);
    }
    if (steps > kChartMaxSteps) {
        info.kind = ErrorKind::ChartTooLong;
        info.value = static_cast<std::int64_t>(steps);
        info.limit = static_cast<std::int64_t>(kChartMaxSteps);
        throw Error(info);
    }
    // An out-of-range band length is adjusted, not refused. The lower bound matters: with 0 the
    // loop below would never advance.
    bandSteps = std::clamp(bandSteps, 1, kChartMaxBandSteps);
    ChartLayout l;
    l.circuits = circuits;
    l.steps = steps;
    // A pattern shorter than one band makes the chart only as wide as its own steps, though never
    // narrower than kMinWidth.
    const int widest =
        static_cast<int>(std::min<std::size_t>(steps, static_cast<std::size_t>(bandSteps)));
    l.width = std::max(ChartLayout::kMinWidth,
                       l.CellsLeft() + widest * ChartLayout::kCell + ChartLayout::kMargin);
    l.axisTop = ChartLayout::kMargin + ChartLayout::kTitleHeight + ChartLayout::kInfoHeight;
    // Starts one gap too high, because the loop adds kBandGap before every band; the first band
    // thus sits directly under the axis row.
    int y = l.axisTop + ChartLayout::kAxisHeight - ChartLayout::kBandGap;
    for (std::size_t first = 0; first < steps; first += static_cast<std::size_t>(bandSteps)) {
        ChartBand band;
        band.firstStep = first;
        // The last band takes what is left: 70 steps in bands of 32 give 32, 32 and 6.
        band.steps = static_cast<int>(
            std::min<std::size_t>(steps - first, static_cast<std::size_t>(bandSteps)));
        band.top = y + ChartLayout::kBandGap;
        l.bands.push_back(band);
        y = band.top + ChartLayout::kNumbersHeight + circuits * ChartLayout::kCell;
    }
    l.height = y + ChartLayout::kMargin;
    return l;
}

void CheckChartPicture(const ChartLayout& layout)
{
    if (layout.width > kPngMaxSide || layout.height > kPngMaxSide) {
        throw Error(
            TooLargeInfo(ExportBound::PngSide, std::max(layout.width, layout.height), kPngMaxSide));
    }
    // Multiplied in 64 bits, since two sides that pass the check above can still overflow an int.
    const std::int64_t pixels = std::int64_t{layout.width} * layout.height;
    if (pixels > kChartMaxPixels) {
        throw Error(TooLargeInfo(ExportBound::ChartPixels, pixels, kChartMaxPixels));
    }
}

bool ChartNumbersStep(const ChartBand& band, std::size_t step)
{
    // Numbers have four digits at most; three cells keep two of them apart.
    constexpr std::size_t kRoom = 3;
    // A band starting at step 33 is numbered 33, 40, 50. One starting at 39 shows 39 and then 50,
    // because 40 would stand only one cell away.
    return step == band.firstStep || ((step + 1) % 10 == 0 && step >= band.firstStep + kRoom);
}

std::vector<ChartLabel> ChartLabels(const ChartLayout& l, const ChartInput& input)
{
    using L = ChartLayout;
    // A baseline that centres a font of `size` pixels in a row from `top` of `height`.
    const auto baseline = [](int top, int height, int size) {
        // Takes the digits and capitals as three quarters of the font size high: size 12 in a row
        // of height 20 from 100 gives 100 + (20 + 9) / 2 = 114.
        return top + (height + size * 3 / 4) / 2;
    };
    std::vector<ChartLabel> labels;
    labels.push_back({L::kMargin, baseline(L::kMargin, L::kTitleHeight, 16),
                      ChartLabel::Anchor::Start, 16, true, input.title});
    labels.push_back({L::kMargin, baseline(L::kMargin + L::kTitleHeight, L::kInfoHeight, 12),
                      ChartLabel::Anchor::Start, 12, false, input.info});
    const int axisBaseline = baseline(l.axisTop, L::kAxisHeight, 10);
    // The two captions meet at the left edge of the cells: this one ends 4 pixels before it, the
    // next one starts on it.
    labels.push_back(
        {l.CellsLeft() - 4, axisBaseline, ChartLabel::Anchor::End, 10, false, input.circuitAxis});
    labels.push_back(
        {l.CellsLeft(), axisBaseline, ChartLabel::Anchor::Start, 10, false, input.stepAxis});
    for (const ChartBand& band : l.bands) {
        for (int i = 0; i < band.steps; ++i) {
            const std::size_t step = band.firstStep + static_cast<std::size_t>(i);
            if (ChartNumbersStep(band, step)) {
                const PixelRect cell = l.Cell(band, i, 0);
                labels.push_back({cell.x + L::kCell / 2, band.top + L::kNumbersHeight - 4,
                                  ChartLabel::Anchor::Middle, 10, false, std::to_string(step + 1)});
            }
        }
        // Repeated for every band, so each can be read by itself; only the cell's y is used.
        for (int c = 0; c < l.circuits; ++c) {
            const PixelRect cell = l.Cell(band, 0, c);
            labels.push_back({l.CellsLeft() - 4, baseline(cell.y, L::kCell, 10),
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
        // Unsigned, because char may be signed: the bytes of a UTF-8 letter would then be
        // negative, fall below 0x20 and be replaced. As it is, they pass through unchanged.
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
                // Line breaks count as control characters here and are replaced too; tab is the
                // one that is kept.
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
    // The leading space lets calls be chained straight after a tag name or another attribute.
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// Appends to a string (ChartSvg).
class StringSink : public ByteSink {
public:
    // Keeps a reference, so the string has to outlive the sink.
    explicit StringSink(std::string& out) : out_(out) {}
    void Write(const void* data, std::size_t size) override
    {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

}  // namespace

void WriteChartSvg(ByteSink& out, const ChartInput& input)
{
    using L = ChartLayout;
    // Throws for an empty, lampless or overlong pattern before anything is written, so `out` gets
    // no bytes of a refused chart.
    const ChartLayout l = LayoutChart(input.pattern.size(), input.lampCount, input.bandSteps);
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
    svg += Attr("width", l.width) + Attr("height", l.height);
    svg += " viewBox=\"0 0 " + std::to_string(l.width) + " " + std::to_string(l.height) + "\">\n";
    svg += "<title>" + Xml(input.title) + "</title>\n";
    svg += "<rect x=\"0\" y=\"0\"" + Attr("width", l.width) + Attr("height", l.height) +
           " fill=\"#ffffff\"/>\n";
    for (const ChartBand& band : l.bands) {
        svg += "<g fill=\"#ffaa00\">\n";
        for (int i = 0; i < band.steps; ++i) {
            const std::uint8_t value = input.pattern[band.firstStep + static_cast<std::size_t>(i)];
            // A step is one byte with circuit c in bit c, so 5 lights the circuits printed 1 and
            // 3. Circuits past the eighth get grid rows and numbers but no filled cells.
            for (int c = 0; c < l.circuits && c < 8; ++c) {
                if (((value >> c) & 1) != 0) {
                    const PixelRect r = l.Cell(band, i, c);
                    svg += "<rect" + Attr("x", r.x) + Attr("y", r.y) + Attr("width", r.width) +
                           Attr("height", r.height) + "/>\n";
                }
            }
        }
        svg += "</g>\n";
        // The grid on pixel centres, so each line is one pixel wide.
        const PixelRect first = l.Cell(band, 0, 0);
        const int right = first.x + band.steps * L::kCell;
        const int bottom = first.y + l.circuits * L::kCell;
        std::string d;
        // One line more than there are rows, to close the last one. The .5 is joined on as text:
        // from x 20 and y 40 the first line reads "M20 40.5H" and the right edge. Each M starts a
        // separate line, so one path holds the whole grid.
        for (int c = 0; c <= l.circuits; ++c) {
            Append(d, {"M", std::to_string(first.x), " ", std::to_string(first.y + c * L::kCell),
                       ".5H", std::to_string(right)});
        }
        for (int i = 0; i <= band.steps; ++i) {
            Append(d, {"M", std::to_string(first.x + i * L::kCell), ".5 ", std::to_string(first.y),
                       "V", std::to_string(bottom)});
        }
        svg += "<path fill=\"none\" stroke=\"#c8c8c8\" stroke-width=\"1\" d=\"" + d + "\"/>\n";
        flush(svg);
    }
    svg += "<g font-family=\"" + Xml(kChartFontFamilies) + "\" fill=\"#282828\">\n";
    for (const ChartLabel& label : ChartLabels(l, input)) {
        // Any caption in ChartInput may be empty and then leaves no element behind.
        if (label.text.empty()) {
            continue;
        }
        svg += "<text" + Attr("x", label.x) + Attr("y", label.baseline) +
               Attr("font-size", label.size);
        // Start is SVG's default anchor, so it is not written out.
        if (label.align != ChartLabel::Anchor::Start) {
            svg += label.align == ChartLabel::Anchor::Middle ? " text-anchor=\"middle\""
                                                             : " text-anchor=\"end\"";
        }
        if (label.bold) {
            svg += " font-weight=\"bold\"";
        }
        Append(svg, {">", Xml(label.text), "</text>\n"});
        // Tested after a complete label, so a piece may run slightly past kPiece but never ends
        // inside an element.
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
    // Unlike WriteChartSvg with a streaming sink, this holds the whole chart in memory.
    StringSink out(svg);
    WriteChartSvg(out, input);
    return svg;
}

}  // namespace blinkcheck
