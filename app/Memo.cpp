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
