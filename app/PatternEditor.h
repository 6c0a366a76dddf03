#pragma once
// PatternEditor: the pattern text editor. Its lines, as the pattern compiler reads them, are its
// display rows: a line wider than the editor counts once per row it wraps into.

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "EditorRowLayout.h"
#include "PatternCompiler.h"
#include "TextEdit.h"

namespace blinkcheck {

class PatternEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    // Wraps at word boundaries (inside a word longer than a row), always shows the vertical
    // scroll bar, never scrolls sideways; TAB moves the focus instead of inserting a TAB.
    explicit PatternEditor(QWidget* parent = nullptr);
    ~PatternEditor() override;

    // The whole text with '\n' between lines, as it is saved.
    QString Text() const;
    // Replaces the whole text (lines separated by '\n').
    void SetText(const QString& text);

    // The text broken into the rows the editor shows at its current width, also while it
    // is hidden, with an empty last row (after a final line break, or of an empty text)
    // left out.
    //
    // The row readers below bring the row index up to the editor's width and font first
    // and remember what they read, so they are not const.
    QStringList DisplayRows();

    // Where display row `row` stands (RowPlace); paragraph -1 when row is out of range.
    RowPlace RowPlaceOf(int row);

    // The number of display rows (as DisplayRows().size()) and the text of row `row`
    // (0 <= row < RowCount()), read from the row index without laying out the whole text.
    int RowCount();
    QString RowText(int row);
    // The same in CP932 (a character CP932 cannot store reads as '?').
    std::string EncodedRow(int row);

    // Makes changes (EditorChanges of a core edit: places in display rows and their UTF-16
    // columns, all of the text before them) as one undoable edit. JoinPrevious: one change
    // with the edit before it (the cells of one drag), undone together.
    void ApplyChanges(const std::vector<EditorChange>& changes, bool joinPrevious = false);

    // Changes whenever a display row may have changed (an edit, a new width or font), so
    // what was computed from the rows can be kept while it stays the same.
    std::uint64_t RowsRevision();

    // The width in pixels a row may fill at the editor's current size.
    qreal RowWidth() const;

    // Whether rows break anywhere rather than at word boundaries: so while the text holds a
    // long run of characters without a space, which word wrap lays out too slowly. A load
    // (SetText) decides afresh; an edit that adds such a run switches to it.
    bool WrapsAnywhere() const;
    // Switches to wrapping anywhere when `text`, about to go in, holds such a run.
    void WrapFor(QStringView text);

    // Tab stops every eight spaces of the current font.
    void UpdateTabStops();

    // Marks paragraph `paragraph` (a failing line) with a light red background across the
    // editor's width and puts the cursor at the start of its wrapped row `segment`, in view
    // whenever the editor shows. The mark stays until the text changes or ClearMark.
    void MarkLine(int paragraph, int segment = 0);
    void ClearMark();
    // The marked paragraph, -1 when none.
    int MarkedLine() const { return markedLine_; }

    // Puts the cursor at the start of display row `row` and brings it into view; nothing
    // for a row out of range.
    void GoToRow(int row);
    // Replaces the text of display row `row` by `text`, as one edit the user can undo;
    // false for a row out of range.
    bool ReplaceRow(int row, const QString& text);

signals:
    // The user asked for the check of every pattern (the context menu's チェック).
    void CheckRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void WrapAnywhere(bool anywhere);
    // Brings the rows up to the editor's current width and font.
    void EnsureRowIndex();
    // Follows an edit: the rows, and the wrap mode when the edit brings a long run.
    void OnContentsChange(int position, int charsRemoved, int charsAdded);
    // Qt's layout already stands at the viewport's width, set before the text went in.
    bool LaidOutAtViewportWidth() const;

    EditorRowLayout rows_;  // the text's display rows at the editor's width
    int chromeWidth_ = -1;  // frame and scroll bar beside the text, once laid out
    int presetWidth_ = -1;  // the text width given to Qt's layout while hidden, until shown
    int markedLine_ = -1;
};

// An editor's display rows as CP932 lines (a character CP932 cannot store reads as '?'),
// each encoded when it is read. Valid while the editor's text and width stay as they are.
class EditorRows : public LineSource {
public:
    explicit EditorRows(PatternEditor& editor);
    int Count() const override;
    std::string Line(int index) const override;

private:
    PatternEditor& editor_;
    int rows_;
};

}  // namespace blinkcheck
