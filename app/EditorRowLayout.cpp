#include "EditorRowLayout.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Paragraphs up to this length are laid out whole; longer ones window by window, since
// Qt scans the rest of a word longer than a row again for each of its rows.
constexpr int kWholeLayoutLimit = 2000;
// A window's rows are kept only when they end this far before its cut, so that the cut
// (a false word end, a split character) cannot have moved them.
constexpr int kWindowMargin = 32;
// Text laid out before a window's first row taken, for the break rules that look back.
constexpr int kWindowContext = 128;
// An edit touching more paragraphs than this drops the index; the next read rebuilds it.
constexpr int kEagerUpdateLimit = 4096;
// Encoded rows kept from the last reads: more than a pattern usually has.
constexpr std::size_t kRowCacheSize = 512;

// The row starts of a wrapped paragraph, kept in its block.
class RowStarts : public QTextBlockUserData {
public:
    explicit RowStarts(std::vector<int> rowStarts) : starts(std::move(rowStarts)) {}
    std::vector<int> starts;
};

// Row starts of `text` laid out whole, as the editor lays out a paragraph.
std::vector<int> WholeLayoutRowStarts(const QString& text, const QFont& font,
                                      const QTextOption& option, qreal width)
{
    std::vector<int> starts;
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}

// The same for a long paragraph in time linear in its length. Each window of text is laid
// out alone from a row start found before; a row depends only on the text from its start
// to just past its end and on a little text before it, where the break rules look back.
// So the rows that have enough rows of the window before them and end well before its
// cut are rows of the whole paragraph, and they replace any found with less before them.
std::vector<int> WindowedRowStarts(const QString& text, const QFont& font,
                                   const QTextOption& option, qreal width, int rowChars)
{
    std::vector<int> starts{0};
    const int length = static_cast<int>(text.size());
    const int step = 16 * rowChars + 4 * kWindowMargin;
    int window = step;
    int reached = 0;  // end of the rows found so far
    while (reached < length) {
        // The window starts at the last row start far enough before the rows to find.
        const auto anchor =
            std::upper_bound(starts.begin(), starts.end(), std::max(0, reached - kWindowContext));
        const int from = *(anchor - 1);
        const int trusted = from == 0 ? 0 : from + kWindowContext;
        int end = std::min(length, reached + window);
        if (end < length && text.at(end - 1).isHighSurrogate()) {
            ++end;
        }
        QTextLayout layout(text.mid(from, end - from), font);
        layout.setTextOption(option);
        layout.beginLayout();
        int newReach = reached;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int lineStart = from + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            if (end < length && lineEnd + kWindowMargin > end) {
                break;
            }
            if (lineStart >= trusted && lineEnd > reached) {
                starts.erase(std::lower_bound(starts.begin(), starts.end(), lineStart),
                             starts.end());
                starts.push_back(lineStart);
                newReach = lineEnd;
            }
        }
        layout.endLayout();
        if (newReach == reached) {
            window *= 2;  // no new row ends in the window before its cut
        } else {
            window = step;
            reached = newReach;
        }
    }
    return starts;
}

bool HasSurrogates(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

}  // namespace

bool HasLongUnbrokenRun(QStringView text)
{
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace() || c.unicode() >= 0x2E80) {
            run = 0;
        } else if (++run >= kLongRunLimit) {
            return true;
        }
    }
    return false;
}

EditorRowLayout::EditorRowLayout(const QTextDocument& document) : document_(document) {}

void EditorRowLayout::Update(qreal width)
{
    if (!basis_.valid || width != basis_.width) {
        Rebuild(width);
    }
}

void EditorRowLayout::Rebuild(qreal width)
{
    basis_ = LayoutBasis();
    basis_.width = width;
    basis_.font = document_.defaultFont();
    basis_.tabStop = document_.defaultTextOption().tabStopDistance();
    const QFontMetricsF metrics(basis_.font);
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        basis_.asciiBound = std::max(basis_.asciiBound, metrics.horizontalAdvance(QChar(c)));
    }
    basis_.wideBound = std::max(basis_.asciiBound, QRawFont::fromFont(basis_.font).maxCharWidth());
    basis_.covered.assign(0x10000, 0);
    std::vector<std::int32_t> rows;
    rows.reserve(static_cast<std::size_t>(document_.blockCount()));
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        rows.push_back(LayOutParagraph(block));
    }
    rows_.Assign(std::move(rows));
    emptyLast_ = document_.lastBlock().length() <= 1;
    basis_.valid = true;
    ForgetReads();
}

void EditorRowLayout::ForgetReads()
{
    ++revision_;
    read_ = ReadPosition();
    rowCache_.clear();
}

int EditorRowLayout::RowCount() const
{
    // An empty last paragraph is the empty row after a final line break (or an empty text).
    return static_cast<int>(rows_.Total() - (emptyLast_ ? 1 : 0));
}

RowPlace EditorRowLayout::PlaceOf(int row) const
{
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    const int paragraph = rows_.ParagraphOfRow(row);
    return {paragraph, static_cast<int>(row - rows_.RowsBefore(paragraph))};
}

QString EditorRowLayout::RowText(int row)
{
    // Rows are mostly read in order: the next one is in the same paragraph or the next.
    if (row == read_.row + 1 && read_.row >= 0) {
        if (++read_.segment >= rows_.RowsOf(read_.paragraph)) {
            ++read_.paragraph;
            read_.segment = 0;
        }
    } else if (row != read_.row) {
        read_.paragraph = rows_.ParagraphOfRow(row);
        read_.segment = static_cast<int>(row - rows_.RowsBefore(read_.paragraph));
    }
    read_.row = row;
    const int paragraph = read_.paragraph;
    const QTextBlock block = BlockNumbered(paragraph);
    if (!read_.blockTextRead) {
        read_.blockText = block.text();
        read_.blockTextRead = true;
    }
    if (rows_.RowsOf(paragraph) == 1) {
        return read_.blockText;
    }
    const auto* starts = static_cast<const RowStarts*>(block.userData());
    const auto segment = static_cast<std::size_t>(read_.segment);
    const int from = starts->starts[segment];
    const int to = segment + 1 < starts->starts.size() ? starts->starts[segment + 1]
                                                       : static_cast<int>(read_.blockText.size());
    return read_.blockText.mid(from, to - from);
}

std::string EditorRowLayout::EncodedRow(int row)
{
    // A compile of an unchanged text reads the rows of the same pattern again.
    const int cached = row - rowCacheFirst_;
    if (cached >= 0 && cached < static_cast<int>(rowCache_.size())) {
        return rowCache_[static_cast<std::size_t>(cached)];
    }
    const QString text = RowText(row);
    std::string bytes = EncodeCp932Lossy(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
    if (cached != static_cast<int>(rowCache_.size()) || rowCache_.size() >= kRowCacheSize) {
        rowCache_.clear();
        rowCacheFirst_ = row;
    }
    rowCache_.push_back(bytes);
    return bytes;
}

QTextBlock EditorRowLayout::BlockNumbered(int number)
{
    if (number == read_.blockNumber) {
        return read_.block;
    }
    read_.block = number == read_.blockNumber + 1 && read_.block.isValid()
                      ? read_.block.next()
                      : document_.findBlockByNumber(number);
    read_.blockNumber = number;
    read_.blockTextRead = false;
    return read_.block;
}

std::vector<int> EditorRowLayout::ParagraphRowStarts(int paragraph)
{
    const QTextBlock block = BlockNumbered(paragraph);
    if (rows_.RowsOf(paragraph) == 1) return {0};
    return static_cast<const RowStarts*>(block.userData())->starts;
}

bool EditorRowLayout::RowRange(int row, int& start, int& end)
{
    const RowPlace place = PlaceOf(row);
    if (place.paragraph < 0) return false;
    const QTextBlock block = document_.findBlockByNumber(place.paragraph);
    if (!block.isValid()) return false;
    const std::vector<int> starts = ParagraphRowStarts(place.paragraph);
    const auto segment = static_cast<std::size_t>(place.segment);
    if (segment >= starts.size()) return false;
    start = block.position() + starts[segment];
    end = segment + 1 < starts.size() ? block.position() + starts[segment + 1]
                                      : block.position() + block.length() - 1;
    return true;
}

int EditorRowLayout::LayOutParagraph(const QTextBlock& block)
{
    const QString text = block.text();
    // An upper bound of the text's width, from characters the editor's own font draws (a
    // character from a fallback font may be wider), decides most short lines at once.
    const qreal limit = basis_.width - basis_.wideBound;
    qreal bound = 0;
    bool fits = true;
    for (qsizetype i = 0; fits && i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\t') {
            fits = basis_.tabStop > 0;  // a TAB reaches at most the next tab stop
            bound += basis_.tabStop;
        } else if (c >= 0x20 && c < 0x7F) {
            bound += basis_.asciiBound;
        } else {
            std::uint8_t& covered = basis_.covered[c];
            if (covered == 0) {
                // Japanese text and Latin-1 of the editor's own font; anything else, and
                // anything a fallback font draws, is laid out.
                const bool japanese = (c >= 0xA0 && c < 0x100) || (c >= 0x3000 && c < 0x3100) ||
                                      (c >= 0x4E00 && c < 0xA000) || (c >= 0xFF00 && c < 0xFFF0);
                covered = japanese && QRawFont::fromFont(basis_.font).supportsCharacter(c) ? 1 : 2;
            }
            fits = covered == 1;
            bound += basis_.wideBound;
        }
        fits = fits && bound <= limit;
    }
    if (fits) {
        if (block.userData() != nullptr) {
            QTextBlock(block).setUserData(nullptr);
        }
        return 1;
    }
    const QTextOption option = document_.defaultTextOption();
    std::vector<int> starts;
    // Qt splits a paragraph's text into items of 4,096 units, and where a character beyond
    // the BMP meets such a boundary the breaks depend on where the item started, which a
    // window cannot know: such a paragraph is laid out whole.
    if (text.size() <= kWholeLayoutLimit || HasSurrogates(text)) {
        starts = WholeLayoutRowStarts(text, basis_.font, option, basis_.width);
    } else {
        const int rowChars = std::max(1, static_cast<int>(basis_.width / basis_.asciiBound));
        starts = WindowedRowStarts(text, basis_.font, option, basis_.width, rowChars);
    }
    const int rows = static_cast<int>(starts.size());
    QTextBlock(block).setUserData(rows > 1 ? new RowStarts(std::move(starts)) : nullptr);
    return rows;
}

void EditorRowLayout::OnContentsChange(int position, int charsAdded)
{
    // Encoded rows stay cached while the edit leaves every row where it was.
    std::vector<std::string> cache = std::move(rowCache_);
    ForgetReads();
    if (!basis_.valid) {
        return;
    }
    // The paragraphs from the one holding `position` to the one holding the end of the
    // added text are new; they replace as many old ones as the block count says.
    const QTextDocument* doc = &document_;
    QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + charsAdded);
    if (!first.isValid()) first = doc->lastBlock();
    if (!last.isValid()) last = doc->lastBlock();
    emptyLast_ = doc->lastBlock().length() <= 1;
    const int from = first.blockNumber();
    const int added = last.blockNumber() - from + 1;
    const int removed = rows_.ParagraphCount() - (doc->blockCount() - added);
    if (added > kEagerUpdateLimit || removed < 1 || from + removed > rows_.ParagraphCount()) {
        basis_.valid = false;
        return;
    }
    if (added == removed) {
        QTextBlock block = first;
        bool moved = false;
        for (int i = 0; i < added; ++i, block = block.next()) {
            const int rows = LayOutParagraph(block);
            if (rows != rows_.RowsOf(from + i)) {
                rows_.Set(from + i, rows);
                moved = true;
            }
        }
        const auto edited = static_cast<std::size_t>(
            std::max<std::int64_t>(0, rows_.RowsBefore(from) - rowCacheFirst_));
        if (!moved && edited > 0) {
            cache.resize(std::min(cache.size(), edited));
            rowCache_ = std::move(cache);
        }
        return;
    }
    std::vector<std::int32_t> rows;
    for (QTextBlock block = first; rows.size() < static_cast<std::size_t>(added);
         block = block.next()) {
        rows.push_back(LayOutParagraph(block));
    }
    rows_.Replace(from, removed, rows);
}

}  // namespace blinkcheck
