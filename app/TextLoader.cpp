/*
 * Feeds a text to the editor from a zero-interval timer. Load puts in the first piece and, when
 * more remains, keeps the text in pending_ and starts the timer; each tick appends the piece at
 * pendingFrom_, and the last one ends in Finish. A non-empty pending_ is what marks a load as
 * under way, so Load asks Loading() before it clears anything.
 */
#include "TextLoader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <utility>

#include "PatternEditor.h"

namespace blinkcheck {

TextLoader::TextLoader(PatternEditor& editor, QObject* parent)
    : QObject(parent), editor_(editor), timer_(new QTimer(this))
{
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &TextLoader::LoadNextPiece);
}

qsizetype TextLoader::PieceEnd(const QString& text, qsizetype from)
{
    const qsizetype end = from + kPieceChars;
    if (end >= text.size()) return text.size();
    // The backward search starts at end - 1 so that the piece, break included, stays within the
    // limit: from 0, a break at 262143 gives an end of 262144.
    qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), end - 1);
    // A line longer than a piece goes in whole: Qt lays its paragraph out again for every
    // piece added to it.
    if (lineEnd < from) lineEnd = text.indexOf(QLatin1Char('\n'), end);
    return lineEnd < 0 ? text.size() : lineEnd + 1;
}

int TextLoader::Percent() const
{
    if (!Loading()) return 100;
    return static_cast<int>(pendingFrom_ * 100 / pending_.size());
}

void TextLoader::Load(QString text)
{
    const bool wasLoading = Loading();
    timer_->stop();
    pending_.clear();
    const qsizetype first = PieceEnd(text, 0);
    editor_.SetText(first == text.size() ? text : text.left(first));
    if (first == text.size()) {
        if (wasLoading) Finish();
        return;
    }
    // The whole text decides how rows wrap, not only its first piece.
    editor_.WrapFor(text);
    pending_ = std::move(text);
    pendingFrom_ = first;
    editor_.setUndoRedoEnabled(false);
    timer_->start();
    if (!wasLoading) emit LoadingChanged(true);
}

void TextLoader::LoadNextPiece()
{
    const qsizetype end = PieceEnd(pending_, pendingFrom_);
    QTextCursor cursor(editor_.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(pending_).mid(pendingFrom_, end - pendingFrom_).toString());
    pendingFrom_ = end;
    if (pendingFrom_ < pending_.size()) {
        emit PieceLoaded();
        return;
    }
    timer_->stop();
    // Emptied before the signal, so that Percent() already answers 100 in its slots.
    pending_ = QString();
    emit PieceLoaded();
    Finish();
}

void TextLoader::Finish()
{
    editor_.setUndoRedoEnabled(true);
    emit LoadingChanged(false);
}

}  // namespace blinkcheck
