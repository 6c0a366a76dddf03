#pragma once
// TMemo: the pattern text editor. Its lines, as the pattern compiler reads them, are its
// display rows: a line wider than the editor counts once per row it wraps into.

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "PatternCompiler.h"

namespace blinkcheck {

class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    // Wraps at word boundaries (inside a word longer than a row), always shows the vertical
    // scroll bar, never scrolls sideways; TAB moves the focus instead of inserting a TAB.
    explicit TMemo(QWidget* parent = nullptr);

    // The whole text with '\n' between lines, as it is saved.
    QString Text() const;
    // Replaces the whole text (lines separated by '\n').
    void SetText(const QString& text);

    // The text broken into the rows the editor shows at its current width, also while it
    // is hidden, with an empty last row (after a final line break, or of an empty text)
    // left out.
    QStringList DisplayRows() const;

    // The width in pixels a row may fill at the editor's current size.
    qreal RowWidth() const;

    // Tab stops every eight spaces of the current font.
    void UpdateTabStops();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    int chromeWidth_ = -1;  // frame and scroll bar beside the text, once laid out

public:
    // Where display row `row` stands: its paragraph (0-based block number = file line - 1)
    // and which wrapped row of that paragraph it is (0 = the paragraph's first row).
    // Paragraph -1 when row is out of range.
    struct RowPlace {
        int Paragraph = -1;
        int Segment = 0;
    };
    RowPlace RowPlaceOf(int row) const;

    // Marks paragraph `paragraph` (a failing line) with a light red background across the
    // editor's width and puts the cursor at the start of its wrapped row `segment`, in view
    // whenever the editor shows. The mark stays until the text changes or ClearMark.
    void MarkLine(int paragraph, int segment = 0);
    void ClearMark();
    // The marked paragraph, -1 when none.
    int MarkedLine() const { return markedLine_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Where each wrapped row of `block` starts, as a position in its text.
    QList<int> RowStarts(const QTextBlock& block) const;

    int markedLine_ = -1;
};

// A snapshot of an editor's display rows as CP932 lines (a character CP932 cannot store
// reads as '?').
class MemoLines : public LineSource {
public:
    explicit MemoLines(const TMemo& memo);
    explicit MemoLines(const QStringList& rows);
    int Count() const override;
    std::string Line(int Index) const override;

private:
    std::vector<std::string> Rows;
};

}  // namespace blinkcheck
