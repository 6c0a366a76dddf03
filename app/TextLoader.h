#pragma once
// TextLoader: puts a text into the pattern editor. A large one goes in a piece at a time, each
// piece ending at a line break, while the event loop runs, so the window shows and answers
// while Qt takes in a large file.

#include <QObject>
#include <QString>

class QTimer;

namespace blinkcheck {

class PatternEditor;

class TextLoader : public QObject {
    Q_OBJECT

public:
    // A text longer than this goes in piece by piece.
    static constexpr qsizetype kPieceChars = 256 * 1024;

    // Loads into `editor`, which must outlive the loader.
    explicit TextLoader(PatternEditor& editor, QObject* parent = nullptr);

    // Replaces the editor's text by `text`, ending any load under way. A text of one piece
    // goes in at once; of a longer one the first piece does and the rest follows from the
    // event loop, the editor's undo off until the last piece is in.
    void Load(QString text);

    // Whether part of a text is still to come.
    bool Loading() const { return !pending_.isEmpty(); }
    // How much of the text being loaded is in the editor, 0..100; 100 when none is loading.
    int Percent() const;

    // Where the piece of `text` that starts at `from` ends: just after the last line break
    // within kPieceChars, or after the line when it is longer than that; the text's end when
    // the rest fits in a piece or has no line break.
    static qsizetype PieceEnd(const QString& text, qsizetype from);

signals:
    // A text of more than one piece started coming in (true), or is in whole or was replaced
    // (false).
    void LoadingChanged(bool loading);
    // A piece other than the first went in; Percent() says how far the load is.
    void PieceLoaded();

private:
    void LoadNextPiece();
    void Finish();

    PatternEditor& editor_;
    QTimer* timer_;
    QString pending_;            // the text coming in; empty when none
    qsizetype pendingFrom_ = 0;  // what of it is in the editor
};

}  // namespace blinkcheck
