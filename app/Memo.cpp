#include "Memo.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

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

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    UpdateTabStops();
}

QString TMemo::Text() const
{
    return WithPlainLineBreaks(document()->toRawText());
}

void TMemo::SetText(const QString& text)
{
    setPlainText(text);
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
    const QFont font = document()->defaultFont();
    const QTextOption option = document()->defaultTextOption();
    const qreal rowWidth = RowWidth();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout layout(text, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(rowWidth);
            rows.append(text.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    if (!rows.isEmpty() && rows.constLast().isEmpty()) {
        rows.removeLast();
    }
    return rows;
}

void TMemo::UpdateTabStops()
{
    setTabStopDistance(8 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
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
    QPlainTextEdit::resizeEvent(event);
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
    }
}

MemoLines::MemoLines(const TMemo& memo) : MemoLines(memo.DisplayRows()) {}

MemoLines::MemoLines(const QStringList& rows)
{
    Rows.reserve(static_cast<std::size_t>(rows.size()));
    for (const QString& row : rows) {
        Rows.push_back(EncodeCp932Lossy(row.toStdU16String()));
    }
}

int MemoLines::Count() const
{
    return static_cast<int>(Rows.size());
}

std::string MemoLines::Line(int Index) const
{
    return Rows.at(static_cast<std::size_t>(Index));
}

}  // namespace blinkcheck

namespace blinkcheck {

QList<int> TMemo::RowStarts(const QTextBlock& block) const
{
    // The same layout as DisplayRows, so both agree on where a row starts.
    QList<int> starts;
    QTextLayout layout(block.text(), document()->defaultFont());
    layout.setTextOption(document()->defaultTextOption());
    const qreal rowWidth = RowWidth();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rowWidth);
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

TMemo::RowPlace TMemo::RowPlaceOf(int row) const
{
    if (row < 0) return {};
    int first = 0;  // display row of the block's first row
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int rows = static_cast<int>(RowStarts(block).size());
        if (row < first + rows) {
            // An empty last line after a final line break is no row of the display.
            const bool droppedRow = !block.next().isValid() && block.text().isEmpty();
            if (droppedRow) return {};
            return {block.blockNumber(), row - first};
        }
        first += rows;
    }
    return {};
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
    const QList<int> starts = RowStarts(block);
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
    if (segment > 0 && segment < starts.size()) {
        cursor.setPosition(block.position() + starts[segment]);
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
