#include "PatternEditor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "ShiftJis.h"
#include "WindowMessages.h"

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
// A run of this many characters with no break between them (a minified log, a binary file
// read as text) makes Qt's word wrap slow: it scans the rest of the run again for each of
// its rows. A text holding one wraps anywhere instead, which Qt lays out in linear time.
constexpr int kLongRunLimit = 1000;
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

// Whether `text` holds a run of kLongRunLimit characters without a space. Japanese text
// breaks between its characters, so only characters below the CJK ranges count.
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

bool HasSurrogates(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

}  // namespace

PatternEditor::PatternEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    UpdateTabStops();
    connect(document(), &QTextDocument::contentsChange, this, &PatternEditor::OnContentsChange);
}

PatternEditor::~PatternEditor()
{
    // The document outlives this part of the editor; its last changes must not reach here.
    disconnect(document(), nullptr, this, nullptr);
}

QString PatternEditor::Text() const
{
    return WithPlainLineBreaks(document()->toRawText());
}

void PatternEditor::SetText(const QString& text)
{
    // The whole index goes at once rather than paragraph by paragraph.
    basis_.valid = false;
    // Qt keeps a text layout for every paragraph once it lays the document out at a new
    // width, so a hidden editor's viewport and Qt's layout take their width before the text.
    if (!isVisible()) {
        setViewportMargins(viewportMargins());
        QResizeEvent relayout(size(), QSize());
        QPlainTextEdit::resizeEvent(&relayout);
        presetWidth_ = viewport()->width();
    }
    WrapAnywhere(HasLongUnbrokenRun(text));
    setPlainText(text);
}

void PatternEditor::WrapAnywhere(bool anywhere)
{
    const auto mode =
        anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode) {
        setWordWrapMode(mode);
        basis_.valid = false;
    }
}

void PatternEditor::WrapFor(QStringView text)
{
    if (HasLongUnbrokenRun(text)) WrapAnywhere(true);
}

bool PatternEditor::WrapsAnywhere() const
{
    return wordWrapMode() == QTextOption::WrapAnywhere;
}

bool PatternEditor::LaidOutAtViewportWidth() const
{
    return presetWidth_ > 0 && viewport()->width() == presetWidth_;
}

qreal PatternEditor::RowWidth() const
{
    // The viewport of a hidden editor is resized only when it is shown again, so the width
    // comes from the editor's own size, which follows the window at once.
    const int chrome = chromeWidth_ >= 0
                           ? chromeWidth_
                           : 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return qMax<qreal>(1.0, width() - chrome - 2 * document()->documentMargin());
}

QStringList PatternEditor::DisplayRows()
{
    QStringList rows;
    const int count = RowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        rows.append(IndexedRowText(row));
    }
    return rows;
}

PatternEditor::RowPlace PatternEditor::RowPlaceOf(int row)
{
    EnsureRowIndex();
    if (row < 0 || row >= RowCount()) {
        return {};
    }
    const int paragraph = rows_.ParagraphOfRow(row);
    return {paragraph, static_cast<int>(row - rows_.RowsBefore(paragraph))};
}

int PatternEditor::RowCount()
{
    EnsureRowIndex();
    // An empty last paragraph is the empty row after a final line break (or an empty text).
    return static_cast<int>(rows_.Total() - (emptyLast_ ? 1 : 0));
}

QString PatternEditor::RowText(int row)
{
    EnsureRowIndex();
    return IndexedRowText(row);
}

std::uint64_t PatternEditor::RowsRevision()
{
    EnsureRowIndex();
    return revision_;
}

QString PatternEditor::IndexedRowText(int row)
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

std::string PatternEditor::EncodedRow(int row)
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

QTextBlock PatternEditor::BlockNumbered(int number)
{
    if (number == read_.blockNumber) {
        return read_.block;
    }
    read_.block = number == read_.blockNumber + 1 && read_.block.isValid()
                      ? read_.block.next()
                      : document()->findBlockByNumber(number);
    read_.blockNumber = number;
    read_.blockTextRead = false;
    return read_.block;
}

void PatternEditor::EnsureRowIndex()
{
    // A new font or tab stop drops the index where it is set.
    if (!basis_.valid || RowWidth() != basis_.width) {
        RebuildRowIndex();
    }
}

void PatternEditor::RebuildRowIndex()
{
    const QTextDocument* doc = document();
    basis_ = LayoutBasis();
    basis_.width = RowWidth();
    basis_.font = doc->defaultFont();
    basis_.tabStop = doc->defaultTextOption().tabStopDistance();
    const QFontMetricsF metrics(basis_.font);
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        basis_.asciiBound = std::max(basis_.asciiBound, metrics.horizontalAdvance(QChar(c)));
    }
    basis_.wideBound = std::max(basis_.asciiBound, QRawFont::fromFont(basis_.font).maxCharWidth());
    basis_.covered.assign(0x10000, 0);
    std::vector<std::int32_t> rows;
    rows.reserve(static_cast<std::size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        rows.push_back(LayOutParagraph(block));
    }
    rows_.Assign(std::move(rows));
    emptyLast_ = doc->lastBlock().length() <= 1;
    basis_.valid = true;
    ForgetReads();
}

void PatternEditor::ForgetReads()
{
    ++revision_;
    read_ = ReadPosition();
    rowCache_.clear();
}

int PatternEditor::LayOutParagraph(const QTextBlock& block)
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
    const QTextOption option = document()->defaultTextOption();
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

void PatternEditor::OnContentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    // Encoded rows stay cached while the edit leaves every row where it was.
    std::vector<std::string> cache = std::move(rowCache_);
    ForgetReads();
    // The paragraphs from the one holding `position` to the one holding the end of the
    // added text are new; they replace as many old ones as the block count says.
    const QTextDocument* doc = document();
    QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + charsAdded);
    if (!first.isValid()) first = doc->lastBlock();
    if (!last.isValid()) last = doc->lastBlock();
    if (!WrapsAnywhere()) {
        // A large insertion (a load piece by piece) is looked at alone, not its whole paragraph
        // again each time.
        bool longRun = false;
        if (charsAdded > 4 * kLongRunLimit) {
            QTextCursor range(document());
            range.setPosition(position);
            range.setPosition(std::min(position + charsAdded, doc->characterCount() - 1),
                              QTextCursor::KeepAnchor);
            longRun = HasLongUnbrokenRun(range.selectedText());
        } else {
            for (QTextBlock block = first; !longRun && block.isValid(); block = block.next()) {
                longRun = HasLongUnbrokenRun(block.text());
                if (block == last) break;
            }
        }
        if (longRun) {
            // Not inside Qt's own change notice: the new mode lays the text out afresh.
            QMetaObject::invokeMethod(
                this, [this] { WrapAnywhere(true); }, Qt::QueuedConnection);
        }
    }
    if (!basis_.valid) {
        return;
    }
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

void PatternEditor::UpdateTabStops()
{
    const qreal distance = 8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    if (distance != tabStopDistance()) {
        setTabStopDistance(distance);
        basis_.valid = false;
    }
}

void PatternEditor::keyPressEvent(QKeyEvent* event)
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

void PatternEditor::resizeEvent(QResizeEvent* event)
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

void PatternEditor::insertFromMimeData(const QMimeData* source)
{
    if (source != nullptr && source->hasText()) {
        const QString text = WithPlainLineBreaks(source->text());
        // Before it goes in: Qt lays the visible paragraph out as the text is inserted.
        WrapFor(text);
        textCursor().insertText(text);
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void PatternEditor::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateTabStops();
        basis_.valid = false;
    }
}

EditorRows::EditorRows(PatternEditor& editor) : editor_(editor), rows_(editor.RowCount()) {}

int EditorRows::Count() const
{
    return rows_;
}

std::string EditorRows::Line(int index) const
{
    if (index < 0 || index >= rows_) {
        throw std::out_of_range("EditorRows::Line");
    }
    return editor_.EncodedRow(index);
}

void PatternEditor::ReplaceRows(int first, int count, const QString& text, bool joinPrevious)
{
    EnsureRowIndex();
    const int rows = RowCount();
    auto rowStart = [this](int row) {
        const RowPlace place = RowPlaceOf(row);
        const QTextBlock block = BlockNumbered(place.paragraph);
        return block.position() +
               ParagraphRowStarts(place.paragraph)[static_cast<std::size_t>(place.segment)];
    };
    auto rowEnd = [&](int row) { return rowStart(row) + static_cast<int>(RowText(row).size()); };
    int from = 0;
    int to = 0;
    QString replacement = text;
    if (count == 0) {
        if (first < rows) {
            from = to = rowStart(first);
            replacement += u'\n';
        } else {
            // After the last row: behind a final line break, or with one put before.
            from = to = document()->characterCount() - 1;
            if (emptyLast_) {
                replacement += u'\n';
            } else {
                replacement.prepend(u'\n');
            }
        }
    } else {
        const int last = std::min(first + count, rows) - 1;
        from = rowStart(first);
        to = rowEnd(last);
        if (text.isEmpty()) {
            // The rows go with one line break: the one after them, or the one before.
            if (last + 1 < rows) {
                to = rowStart(last + 1);
            } else if (first > 0) {
                from = rowEnd(first - 1);
            }
        }
    }
    QTextCursor cursor(document());
    if (joinPrevious) {
        cursor.joinPreviousEditBlock();
    } else {
        cursor.beginEditBlock();
    }
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    cursor.endEditBlock();
}

std::vector<int> PatternEditor::ParagraphRowStarts(int paragraph)
{
    EnsureRowIndex();
    const QTextBlock block = BlockNumbered(paragraph);
    if (rows_.RowsOf(paragraph) == 1) return {0};
    return static_cast<const RowStarts*>(block.userData())->starts;
}

void PatternEditor::MarkLine(int paragraph, int segment)
{
    const QTextBlock block = document()->findBlockByNumber(paragraph);
    if (!block.isValid()) return;
    if (markedLine_ < 0) {
        connect(document(), &QTextDocument::contentsChanged, this, &PatternEditor::ClearMark,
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

bool PatternEditor::RowRange(int row, int& start, int& end)
{
    const RowPlace place = RowPlaceOf(row);
    if (place.paragraph < 0) return false;
    const QTextBlock block = document()->findBlockByNumber(place.paragraph);
    if (!block.isValid()) return false;
    const std::vector<int> starts = ParagraphRowStarts(place.paragraph);
    const auto segment = static_cast<std::size_t>(place.segment);
    if (segment >= starts.size()) return false;
    start = block.position() + starts[segment];
    end = segment + 1 < starts.size() ? block.position() + starts[segment + 1]
                                      : block.position() + block.length() - 1;
    return true;
}

void PatternEditor::GoToRow(int row)
{
    int start = 0;
    int end = 0;
    if (!RowRange(row, start, end)) return;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    setTextCursor(cursor);
    if (isVisible()) centerCursor();
}

bool PatternEditor::ReplaceRow(int row, const QString& text)
{
    int start = 0;
    int end = 0;
    if (isReadOnly() || !RowRange(row, start, end)) return false;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text);  // one step of the undo stack
    cursor.setPosition(start);
    setTextCursor(cursor);
    return true;
}

void PatternEditor::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    menu->addSeparator();
    QAction* check = menu->addAction(Words(ja::CheckCommand()));
    check->setShortcut(QKeySequence(Qt::Key_F7));
    connect(check, &QAction::triggered, this, &PatternEditor::CheckRequested);
    menu->exec(event->globalPos());
}

void PatternEditor::ClearMark()
{
    if (markedLine_ < 0) return;
    markedLine_ = -1;
    disconnect(document(), &QTextDocument::contentsChanged, this, &PatternEditor::ClearMark);
    setExtraSelections({});
}

void PatternEditor::showEvent(QShowEvent* event)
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
