#include "PatternEditor.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "ShiftJis.h"

namespace blinkcheck {

namespace {

// Line separators that a paste or Shift+Enter would put inside one line of the document.
QString WithPlainLineBreaks(QString text)
{
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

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
    explicit RowStarts(std::vector<int> starts) : Starts(std::move(starts)) {}
    std::vector<int> Starts;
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

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    UpdateTabStops();
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::OnContentsChange);
}

TMemo::~TMemo()
{
    // The document outlives this part of the editor; its last changes must not reach here.
    disconnect(document(), nullptr, this, nullptr);
}

QString TMemo::Text() const
{
    return WithPlainLineBreaks(document()->toRawText());
}

void TMemo::SetText(const QString& text)
{
    // The whole index goes at once rather than paragraph by paragraph.
    index_ = RowIndex();
    // Qt keeps a text layout for every paragraph once it lays the document out at a new
    // width, so a hidden editor's viewport and Qt's layout take their width before the text.
    if (!isVisible()) {
        setViewportMargins(viewportMargins());
        QResizeEvent relayout(size(), QSize());
        QPlainTextEdit::resizeEvent(&relayout);
        presetWidth_ = viewport()->width();
    }
    setPlainText(text);
}

bool TMemo::LaidOutAtViewportWidth() const
{
    return presetWidth_ > 0 && viewport()->width() == presetWidth_;
}

qreal TMemo::RowWidth() const
{
    // The viewport of a hidden editor is resized only when it is shown again, so the width
    // comes from the editor's own size, which follows the window at once.
    const int chrome = chromeWidth_ >= 0
                           ? chromeWidth_
                           : 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return qMax<qreal>(1.0, width() - chrome - 2 * document()->documentMargin());
}

QStringList TMemo::DisplayRows() const
{
    QStringList rows;
    const int count = RowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        rows.append(IndexedRowText(row));
    }
    return rows;
}

TMemo::RowPlace TMemo::RowPlaceOf(int row) const
{
    EnsureRowIndex();
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    const int paragraph = ParagraphOfRow(row);
    return {paragraph, static_cast<int>(row - RowsBefore(paragraph))};
}

int TMemo::RowCount() const
{
    EnsureRowIndex();
    // An empty last paragraph is the empty row after a final line break (or an empty text).
    return static_cast<int>(index_.Total - (index_.EmptyLast ? 1 : 0));
}

QString TMemo::RowText(int row) const
{
    EnsureRowIndex();
    return IndexedRowText(row);
}

std::uint64_t TMemo::RowsRevision() const
{
    EnsureRowIndex();
    return revision_;
}

QString TMemo::IndexedRowText(int row) const
{
    // Rows are mostly read in order: the next one is in the same paragraph or the next.
    if (row == lastRow_ + 1 && lastRow_ >= 0) {
        if (++lastSegment_ >= index_.Rows[static_cast<std::size_t>(lastParagraph_)]) {
            ++lastParagraph_;
            lastSegment_ = 0;
        }
    } else if (row != lastRow_) {
        lastParagraph_ = ParagraphOfRow(row);
        lastSegment_ = static_cast<int>(row - RowsBefore(lastParagraph_));
    }
    lastRow_ = row;
    const int paragraph = lastParagraph_;
    const QTextBlock block = BlockNumbered(paragraph);
    if (!lastBlockTextRead_) {
        lastBlockText_ = block.text();
        lastBlockTextRead_ = true;
    }
    if (index_.Rows[static_cast<std::size_t>(paragraph)] == 1) {
        return lastBlockText_;
    }
    const auto* starts = static_cast<const RowStarts*>(block.userData());
    const auto segment = static_cast<std::size_t>(lastSegment_);
    const int from = starts->Starts[segment];
    const int to = segment + 1 < starts->Starts.size() ? starts->Starts[segment + 1]
                                                       : static_cast<int>(lastBlockText_.size());
    return lastBlockText_.mid(from, to - from);
}

std::string TMemo::EncodedRow(int row) const
{
    // A compile of an unchanged text reads the rows of the same pattern again.
    const int cached = row - rowCacheFirst_;
    if (cached >= 0 && cached < static_cast<int>(rowCache_.size())) {
        return rowCache_[static_cast<std::size_t>(cached)];
    }
    const QString text = IndexedRowText(row);
    std::string bytes = EncodeCp932Lossy(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
    if (cached != static_cast<int>(rowCache_.size()) || rowCache_.size() >= kRowCacheSize) {
        rowCache_.clear();
        rowCacheFirst_ = row;
    }
    rowCache_.push_back(bytes);
    return bytes;
}

QTextBlock TMemo::BlockNumbered(int number) const
{
    if (number == lastBlockNumber_) {
        return lastBlock_;
    }
    lastBlock_ = number == lastBlockNumber_ + 1 && lastBlock_.isValid()
                     ? lastBlock_.next()
                     : document()->findBlockByNumber(number);
    lastBlockNumber_ = number;
    lastBlockTextRead_ = false;
    return lastBlock_;
}

void TMemo::EnsureRowIndex() const
{
    // A new font or tab stop drops the index where it is set.
    if (!index_.Valid || RowWidth() != index_.Width) {
        RebuildRowIndex();
    }
}

void TMemo::RebuildRowIndex() const
{
    const QTextDocument* doc = document();
    index_ = RowIndex();
    index_.Width = RowWidth();
    index_.Font = doc->defaultFont();
    index_.TabStop = doc->defaultTextOption().tabStopDistance();
    const QFontMetricsF metrics(index_.Font);
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        index_.AsciiBound = std::max(index_.AsciiBound, metrics.horizontalAdvance(QChar(c)));
    }
    index_.WideBound = std::max(index_.AsciiBound, QRawFont::fromFont(index_.Font).maxCharWidth());
    index_.Covered.assign(0x10000, 0);
    index_.Rows.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        index_.Rows.push_back(LayOutParagraph(block));
    }
    RebuildTree();
    index_.EmptyLast = doc->lastBlock().length() <= 1;
    index_.Valid = true;
    ForgetReads();
}

void TMemo::ForgetReads() const
{
    ++revision_;
    lastBlockNumber_ = -1;
    lastBlock_ = QTextBlock();
    lastRow_ = -1;
    rowCache_.clear();
}

int TMemo::LayOutParagraph(const QTextBlock& block) const
{
    const QString text = block.text();
    // An upper bound of the text's width, from characters the editor's own font draws (a
    // character from a fallback font may be wider), decides most short lines at once.
    const qreal limit = index_.Width - index_.WideBound;
    qreal bound = 0;
    bool fits = true;
    for (qsizetype i = 0; fits && i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\t') {
            fits = index_.TabStop > 0;  // a TAB reaches at most the next tab stop
            bound += index_.TabStop;
        } else if (c >= 0x20 && c < 0x7F) {
            bound += index_.AsciiBound;
        } else {
            std::uint8_t& covered = index_.Covered[c];
            if (covered == 0) {
                // Japanese text and Latin-1 of the editor's own font; anything else, and
                // anything a fallback font draws, is laid out.
                const bool japanese = (c >= 0xA0 && c < 0x100) || (c >= 0x3000 && c < 0x3100) ||
                                      (c >= 0x4E00 && c < 0xA000) || (c >= 0xFF00 && c < 0xFFF0);
                covered = japanese && QRawFont::fromFont(index_.Font).supportsCharacter(c) ? 1 : 2;
            }
            fits = covered == 1;
            bound += index_.WideBound;
        }
        fits = fits && bound <= limit;
    }
    if (fits) {
        if (block.userData() != nullptr) {
            QTextBlock(block).setUserData(nullptr);
        }
        return 1;
    }
    const QTextOption option = document()->defaultTextOption();
    std::vector<int> starts;
    if (text.size() <= kWholeLayoutLimit) {
        starts = WholeLayoutRowStarts(text, index_.Font, option, index_.Width);
    } else {
        const int rowChars = std::max(1, static_cast<int>(index_.Width / index_.AsciiBound));
        starts = WindowedRowStarts(text, index_.Font, option, index_.Width, rowChars);
    }
    const int rows = static_cast<int>(starts.size());
    QTextBlock(block).setUserData(rows > 1 ? new RowStarts(std::move(starts)) : nullptr);
    return rows;
}

void TMemo::OnContentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    // Encoded rows stay cached while the edit leaves every row where it was.
    std::vector<std::string> cache = std::move(rowCache_);
    ForgetReads();
    if (!index_.Valid) {
        return;
    }
    // The paragraphs from the one holding `position` to the one holding the end of the
    // added text are new; they replace as many old ones as the block count says.
    const QTextDocument* doc = document();
    QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + charsAdded);
    if (!first.isValid()) first = doc->lastBlock();
    if (!last.isValid()) last = doc->lastBlock();
    index_.EmptyLast = doc->lastBlock().length() <= 1;
    const int from = first.blockNumber();
    const int added = last.blockNumber() - from + 1;
    const int removed = static_cast<int>(index_.Rows.size()) - (doc->blockCount() - added);
    if (added > kEagerUpdateLimit || removed < 1 ||
        from + removed > static_cast<int>(index_.Rows.size())) {
        index_ = RowIndex();
        return;
    }
    const auto at = index_.Rows.begin() + from;
    if (added == removed) {
        QTextBlock block = first;
        bool moved = false;
        for (int i = 0; i < added; ++i, block = block.next()) {
            const int rows = LayOutParagraph(block);
            const int delta = rows - index_.Rows[static_cast<std::size_t>(from + i)];
            if (delta != 0) {
                index_.Rows[static_cast<std::size_t>(from + i)] = rows;
                AddToTree(from + i, delta);
                moved = true;
            }
        }
        const auto edited =
            static_cast<std::size_t>(std::max<std::int64_t>(0, RowsBefore(from) - rowCacheFirst_));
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
    index_.Rows.erase(at, at + removed);
    index_.Rows.insert(index_.Rows.begin() + from, rows.begin(), rows.end());
    RebuildTree();
}

void TMemo::RebuildTree() const
{
    // Linear build: each node passes its sum on to its parent.
    std::vector<std::int32_t>& tree = index_.Tree;
    tree = index_.Rows;
    const std::size_t n = tree.size();
    std::int64_t total = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        total += index_.Rows[i - 1];
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) {
            tree[parent - 1] += tree[i - 1];
        }
    }
    index_.Total = total;
}

void TMemo::AddToTree(int paragraph, int delta) const
{
    std::vector<std::int32_t>& tree = index_.Tree;
    for (std::size_t i = static_cast<std::size_t>(paragraph) + 1; i <= tree.size();
         i += i & (~i + 1)) {
        tree[i - 1] += delta;
    }
    index_.Total += delta;
}

std::int64_t TMemo::RowsBefore(int paragraph) const
{
    std::int64_t sum = 0;
    for (auto i = static_cast<std::size_t>(paragraph); i > 0; i &= i - 1) {
        sum += index_.Tree[i - 1];
    }
    return sum;
}

int TMemo::ParagraphOfRow(std::int64_t row) const
{
    // Descends the tree to the last paragraph whose preceding rows are at most `row`.
    const std::size_t n = index_.Tree.size();
    std::size_t position = 0;
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (position + step <= n && index_.Tree[position + step - 1] <= row) {
            position += step;
            row -= index_.Tree[position - 1];
        }
    }
    return static_cast<int>(position);
}

void TMemo::UpdateTabStops()
{
    const qreal distance = 8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    if (distance != tabStopDistance()) {
        setTabStopDistance(distance);
        index_.Valid = false;
    }
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    // Shift+Enter would start a row inside the line; every line break is a real one here.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::resizeEvent(QResizeEvent* event)
{
    if (event->oldSize().width() != event->size().width() && LaidOutAtViewportWidth()) {
        // The text went in at this very width: Qt's relayout would change nothing.
        QResizeEvent sameWidth(event->size(),
                               QSize(event->size().width(), event->oldSize().height()));
        QPlainTextEdit::resizeEvent(&sameWidth);
    } else {
        QPlainTextEdit::resizeEvent(event);
        presetWidth_ = -1;
    }
    chromeWidth_ = width() - viewport()->width();
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (source != nullptr && source->hasText()) {
        textCursor().insertText(WithPlainLineBreaks(source->text()));
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void TMemo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateTabStops();
        index_.Valid = false;
    }
}

MemoLines::MemoLines(const TMemo& memo) : Memo(memo), Rows(memo.RowCount()) {}

int MemoLines::Count() const
{
    return Rows;
}

std::string MemoLines::Line(int Index) const
{
    if (Index < 0 || Index >= Rows) {
        throw std::out_of_range("MemoLines::Line");
    }
    return Memo.EncodedRow(Index);
}

std::vector<int> TMemo::ParagraphRowStarts(int paragraph) const
{
    EnsureRowIndex();
    const QTextBlock block = BlockNumbered(paragraph);
    if (index_.Rows[static_cast<std::size_t>(paragraph)] == 1) return {0};
    return static_cast<const RowStarts*>(block.userData())->Starts;
}

void TMemo::MarkLine(int paragraph, int segment)
{
    const QTextBlock block = document()->findBlockByNumber(paragraph);
    if (!block.isValid()) return;
    if (markedLine_ < 0) {
        connect(document(), &QTextDocument::contentsChanged, this, &TMemo::ClearMark,
                Qt::UniqueConnection);
    }
    markedLine_ = paragraph;

    // One full-width mark per row: the editor widens only a mark without a selection to
    // the whole row (one that selects text covers just the text, up to the last row's end).
    const std::vector<int> starts = ParagraphRowStarts(paragraph);
    QList<QTextEdit::ExtraSelection> marks;
    for (const int start : starts) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 208, 208));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        mark.cursor.setPosition(block.position() + start);
        marks.append(mark);
    }
    setExtraSelections(marks);

    QTextCursor cursor(block);
    if (segment > 0 && static_cast<std::size_t>(segment) < starts.size()) {
        cursor.setPosition(block.position() + starts[static_cast<std::size_t>(segment)]);
    }
    setTextCursor(cursor);
    // In the middle of the view, so the lines around it show too.
    if (isVisible()) centerCursor();
}

void TMemo::ClearMark()
{
    if (markedLine_ < 0) return;
    markedLine_ = -1;
    disconnect(document(), &QTextDocument::contentsChanged, this, &TMemo::ClearMark);
    setExtraSelections({});
}

void TMemo::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    if (presetWidth_ > 0 && viewport()->width() != presetWidth_) {
        // Shown at another width than the text was set for, with no resize to say so.
        QResizeEvent relayout(size(), QSize());
        QPlainTextEdit::resizeEvent(&relayout);
    }
    presetWidth_ = -1;
    // A line marked while the settings tab was hidden comes into view when it shows; the
    // viewport takes its new size only after this event.
    if (markedLine_ >= 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (markedLine_ >= 0) centerCursor();
            },
            Qt::QueuedConnection);
    }
}

}  // namespace blinkcheck
