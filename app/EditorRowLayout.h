#pragma once
// EditorRowLayout: how the editor's text is laid out into display rows at a width, the way Qt
// lays out what the editor shows: the rows of each paragraph, where a row stands, its text,
// and where it lies in the document. Kept up to date edit by edit, without laying out the
// whole text again, and read without a widget.

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <cstdint>
#include <string>
#include <vector>

#include "DisplayRowIndex.h"

class QTextDocument;

namespace blinkcheck {

// Where a display row stands: its paragraph (0-based block number = file line - 1) and which
// wrapped row of that paragraph it is (0 = the paragraph's first row). Paragraph -1: no row.
struct RowPlace {
    int paragraph = -1;
    int segment = 0;
};

// Characters in a row without a break from which Qt's word wrap gets slow.
inline constexpr int kLongRunLimit = 1000;

// Whether `text` holds a run of kLongRunLimit of characters without a break long enough to make
// Qt's word wrap slow (it scans the rest of the run again for each of its rows): a minified log, a
// binary file read as text. Japanese text breaks between its characters and does not count.
bool HasLongUnbrokenRun(QStringView text);

class EditorRowLayout {
public:
    // The rows of `document`, laid out in its default font, tab stops and wrap mode. The
    // document must outlive the layout.
    explicit EditorRowLayout(const QTextDocument& document);

    // Drops the rows; the next Update lays the text out afresh. For a new font, tab stop or
    // wrap mode, or a new text put in whole.
    void Invalidate() { basis_.valid = false; }
    // Brings the rows up to a row width of `width` pixels and the document's font, laying
    // the whole text out again only when the width changed or they were dropped.
    void Update(qreal width);

    // What follows are read from the rows as the last Update left them.
    // The number of rows; an empty last row (after a final line break, or of an empty text)
    // is left out.
    int RowCount() const;
    // Where row `row` stands; paragraph -1 when out of range.
    RowPlace PlaceOf(int row) const;
    // The text of row `row` (0 <= row < RowCount()). Reading rows in order is fastest.
    QString RowText(int row);
    // The same in CP932 (a character CP932 cannot store reads as '?'); a compile of an
    // unchanged text reads the same rows again from a cache.
    std::string EncodedRow(int row);
    // Where row `row` starts and ends in the document; false when out of range.
    bool RowRange(int row, int& start, int& end);
    // Where each row of paragraph `paragraph` starts, as a position in its text.
    std::vector<int> ParagraphRowStarts(int paragraph);
    // Whether the document's last paragraph is empty (its text ends with a line break).
    bool EmptyLast() const { return emptyLast_; }
    // Changes whenever a row may have changed, so what was computed from the rows can be
    // kept while it stays the same.
    std::uint64_t Revision() const { return revision_; }

    // The document changed as QTextDocument::contentsChange says: the paragraphs the edit
    // touched are laid out again (or, for a large edit, the rows are dropped).
    void OnContentsChange(int position, int charsAdded);

private:
    // What the row breaks were computed at; the rows are laid out afresh when any changes.
    struct LayoutBasis {
        bool valid = false;
        qreal width = 0;
        QFont font;
        qreal tabStop = 0;
        qreal asciiBound = 0;               // widest printable ASCII character
        qreal wideBound = 0;                // widest character of the font
        std::vector<std::uint8_t> covered;  // per UTF-16 unit: 0 unknown, 1 bounded, 2 not
    };

    // Where the rows were read last: reading them in order costs no search.
    struct ReadPosition {
        QTextBlock block;  // the block read last, and its number and text
        int blockNumber = -1;
        QString blockText;
        bool blockTextRead = false;
        int row = -1;  // the row read last, its paragraph and segment
        int paragraph = 0;
        int segment = 0;
    };

    void Rebuild(qreal width);
    // Forgets what was read from the rows; they may have changed.
    void ForgetReads();
    // Row count of `block` at the basis' width; stores its row starts when it wraps.
    int LayOutParagraph(const QTextBlock& block);
    // The block numbered `number`, found from the one read last when it is near.
    QTextBlock BlockNumbered(int number);

    const QTextDocument& document_;
    LayoutBasis basis_;
    DisplayRowIndex rows_;    // rows per paragraph, valid with basis_
    bool emptyLast_ = false;  // the last paragraph is empty
    std::uint64_t revision_ = 1;
    ReadPosition read_;
    std::vector<std::string> rowCache_;  // encoded rows from rowCacheFirst_ on
    int rowCacheFirst_ = 0;
};

}  // namespace blinkcheck
