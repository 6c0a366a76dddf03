#include "PatternEditor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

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

}  // namespace

PatternEditor::PatternEditor(QWidget* parent) : QPlainTextEdit(parent), rows_(*document())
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
    rows_.Invalidate();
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
        rows_.Invalidate();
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
    EnsureRowIndex();
    QStringList rows;
    const int count = rows_.RowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        rows.append(rows_.RowText(row));
    }
    return rows;
}

RowPlace PatternEditor::RowPlaceOf(int row)
{
    EnsureRowIndex();
    return rows_.PlaceOf(row);
}

int PatternEditor::RowCount()
{
    EnsureRowIndex();
    return rows_.RowCount();
}

QString PatternEditor::RowText(int row)
{
    EnsureRowIndex();
    return rows_.RowText(row);
}

std::string PatternEditor::EncodedRow(int row)
{
    EnsureRowIndex();
    return rows_.EncodedRow(row);
}

std::uint64_t PatternEditor::RowsRevision()
{
    EnsureRowIndex();
    return rows_.Revision();
}

void PatternEditor::EnsureRowIndex()
{
    // A new font or tab stop drops the index where it is set.
    rows_.Update(RowWidth());
}

void PatternEditor::OnContentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    rows_.OnContentsChange(position, charsAdded);
    if (WrapsAnywhere()) return;
    // A large insertion (a load piece by piece) is looked at alone, not its whole paragraph
    // again each time.
    const QTextDocument* doc = document();
    bool longRun = false;
    if (charsAdded > 4 * kLongRunLimit) {
        QTextCursor range(document());
        range.setPosition(position);
        range.setPosition(std::min(position + charsAdded, doc->characterCount() - 1),
                          QTextCursor::KeepAnchor);
        longRun = HasLongUnbrokenRun(range.selectedText());
    } else {
        QTextBlock first = doc->findBlock(position);
        QTextBlock last = doc->findBlock(position + charsAdded);
        if (!first.isValid()) first = doc->lastBlock();
        if (!last.isValid()) last = doc->lastBlock();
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

void PatternEditor::UpdateTabStops()
{
    const qreal distance = 8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    if (distance != tabStopDistance()) {
        setTabStopDistance(distance);
        rows_.Invalidate();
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
        rows_.Invalidate();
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

void PatternEditor::ApplyChanges(const std::vector<EditorChange>& changes, bool joinPrevious)
{
    EnsureRowIndex();
    const int endOfText = document()->characterCount() - 1;
    auto position = [&](int row, std::size_t column) {
        int start = 0;
        int end = 0;
        if (!rows_.RowRange(row, start, end)) return endOfText;
        return std::min(start + static_cast<int>(column), end);
    };
    // Every place is found before the first change moves any.
    struct Span {
        int from;
        int to;
        QString text;
    };
    std::vector<Span> spans;
    spans.reserve(changes.size());
    for (const EditorChange& c : changes) {
        spans.push_back({position(c.fromLine, c.fromColumn), position(c.toLine, c.toColumn),
                         QString::fromStdU16String(c.insert)});
    }
    QTextCursor cursor(document());
    if (joinPrevious) {
        cursor.joinPreviousEditBlock();
    } else {
        cursor.beginEditBlock();
    }
    // The last first, so the places of those before it stay where they were.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it) {
        cursor.setPosition(it->from);
        cursor.setPosition(it->to, QTextCursor::KeepAnchor);
        cursor.insertText(it->text);
    }
    cursor.endEditBlock();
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
    EnsureRowIndex();
    const std::vector<int> starts = rows_.ParagraphRowStarts(paragraph);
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

void PatternEditor::GoToRow(int row)
{
    int start = 0;
    int end = 0;
    EnsureRowIndex();
    if (!rows_.RowRange(row, start, end)) return;
    QTextCursor cursor(document());
    cursor.setPosition(start);
    setTextCursor(cursor);
    if (isVisible()) centerCursor();
}

bool PatternEditor::ReplaceRow(int row, const QString& text)
{
    int start = 0;
    int end = 0;
    EnsureRowIndex();
    if (isReadOnly() || !rows_.RowRange(row, start, end)) return false;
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
